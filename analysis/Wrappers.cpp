// clsVBInstance, clsVBProject and clsCodeModule.
#include "analysis/clsCodeModule.h"
#include "analysis/clsVBInstance.h"
#include "analysis/clsVBProject.h"

#include "shell/runtime/ErrorTrap.h"

#include <charconv>

namespace tnwk {

bool clsVBInstance::ThereIsProjectActive() const {
    ErrorTrap trap("clsVBInstance", "Function ThereIsProjectActive");
    // result starts false, so it stays false unless the lambda reaches its assignment.
    bool result = false;
    trap([&] { result = this_->ActiveVBProject() != nullptr; });
    return result;
}

bool clsVBInstance::ThereIsCodeModuleActive() const {
    ErrorTrap trap("clsVBInstance", "Function ThereIsCodeModuleActive");
    bool result = false;
    trap([&] {
        // The code pane is asked for only when a project is active; otherwise the result stays
        // false.
        if (ThereIsProjectActive()) result = this_->ActiveCodePane() != nullptr;
    });
    return result;
}

// Adds up the member counts of every component that has a code module; components without one add
// nothing, and none at all gives 0.
long clsVBProject::SymbolCount() const {
    ErrorTrap trap("clsVBProject", "Function SymbolCount");
    long result = 0;
    trap([&] {
        const auto components = this_->VBComponents();
        const long count = components->Count();
        for (long i = 1; i <= count; ++i) {
            if (const auto code = components->Item(i)->CodeModule())
                result += code->Members()->Count();
        }
    });
    return result;
}

void clsCodeModule::SetThis(std::shared_ptr<vbide::CodeModule> module) {
    ErrorTrap trap("clsCodeModule", "Property Set This");
    trap([&] { this_ = std::move(module); });
    // UpdateStatic runs after the new module is in place, so the cursor facts describe that
    // module.
    trap([&] { UpdateStatic(); });
}

long clsCodeModule::CursorLine() const {
    long line = 0;
    // from_chars leaves line at 0 when the text is empty or not a number, as before UpdateStatic
    // has stored anything.
    std::from_chars(cursorLine_.data(), cursorLine_.data() + cursorLine_.size(), line);
    return line;
}

void clsCodeModule::UpdateStatic() {
    ErrorTrap trap("clsCodeModule", "Sub UpdateStatic");
    trap([&] {
        long startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
        this_->CodePane()->GetSelection(startLine, startColumn, endLine, endColumn);
        // Only the selection's start line is kept, as decimal text that CursorLine parses back.
        cursorLine_ = std::to_string(startLine);
    });
    trap([&] {
        // kind is required by ProcOfLine's signature; its value is not read afterwards.
        vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc; // not used
        procOfCursor_ = this_->ProcOfLine(CursorLine(), kind);
    });
}

std::shared_ptr<clsProc> clsCodeModule::ActiveProc() const {
    ErrorTrap trap("clsCodeModule", "Function ActiveProc");
    std::shared_ptr<clsProc> result;
    trap([&] {
        auto proc = std::make_shared<clsProc>();
        proc->Code = this_;
        const auto members = this_->Members();
        const long cursor = CursorLine();
        const long count = members->Count();
        for (long i = 1; i <= count; ++i) {
            const auto member = members->Item(i);
            if (member->Name() != procOfCursor_) continue;
            const auto type = member->Type();
            if (type != vbide::vbext_mt_Property && type != vbide::vbext_mt_Method) continue;
            if (member->CodeLocation() > cursor) continue;
            // The same clsProc is pointed at each candidate and moved into result only on success;
            // the return leaves just the lambda.
            proc->SetThis(members->Item(i));
            if (!proc->IsBodedProc()) continue;
            if (cursor >= proc->EndProcLine()) continue;
            result = std::move(proc);
            return;
        }
    });
    return result;
}

} // namespace tnwk
