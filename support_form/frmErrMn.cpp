#include "support_form/frmErrMn.h"

#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/UiServices.h"
#include "support_form/ErrorLogReader.h"

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tnwk {

namespace {

const Text kRule(60, '-');

Text Blanks(std::size_t n) {
    return Text(n, ' ');
}

} // namespace

// --- Recording -------------------------------------------------------------

void frmErrMn::AddCall(const Text& entry) {
    if (!callStack_) callStack_ = std::make_unique<Collection>();
    callStack_->Add(Variant(entry));
}

void frmErrMn::RemoveLastCall() {
    if (!callStack_) callStack_ = std::make_unique<Collection>();
    const long count = callStack_->Count();
    if (count > 0) callStack_->Remove(count);
}

void frmErrMn::LeaveCall(long depth) {
    if (!callStack_) return;
    for (long i = callStack_->Count(); i > depth && i >= 1; --i)
        callStack_->Remove(i);
}

CallStackEntry::CallStackEntry(frmErrMn& form, const Text& entry)
    : form_(form), depth_(form.CallStack().Count()) {
    form_.AddCall(entry);
}

CallStackEntry::~CallStackEntry() {
    form_.LeaveCall(depth_);
}

void frmErrMn::Replace(std::unique_ptr<Collection>& list, std::vector<Variant>&& values) {
    auto fresh = std::make_unique<Collection>();
    for (Variant& v : values)
        fresh->Add(std::move(v));
    list = std::move(fresh);
}

void frmErrMn::AddArgumentsNames(std::vector<Variant> names) {
    Replace(argNames_, std::move(names));
}
void frmErrMn::AddArgumentsValues(std::vector<Variant> values) {
    Replace(argValues_, std::move(values));
}
void frmErrMn::AddVariablesNames(std::vector<Variant> names) {
    Replace(varNames_, std::move(names));
}
void frmErrMn::AddVariablesValues(std::vector<Variant> values) {
    Replace(varValues_, std::move(values));
}

const Collection& frmErrMn::Read(const std::unique_ptr<Collection>& list) {
    static const Collection empty;
    return list ? *list : empty;
}

void frmErrMn::EmptyCollection(std::unique_ptr<Collection>& list) {
    if (!list) return;
    for (long i = list->Count(); i >= 1; --i)
        list->Remove(i);
}

// --- The report --------------------------------------------------------------

namespace {

// A value's text form as the report shows it: cut after kMaxDumpChars
// characters (bytes of the code page), then escaped.
Text Shown(const Text& text) {
    if (text.size() <= frmErrMn::kMaxDumpChars) return EscapeLogText(text);
    Text out = EscapeLogText(std::string_view(text).substr(0, frmErrMn::kMaxDumpChars));
    out += "... (";
    out += std::to_string(text.size() - frmErrMn::kMaxDumpChars);
    out += " more)";
    return out;
}

} // namespace

void frmErrMn::DumpValue(std::vector<Text>& lines, const Text& name, const Variant* value) {
    // Every step on its own: a step that fails is skipped and the next one runs.
    QuietTrap quiet;
    if (!value || value->IsMissing()) {
        quiet([&] { lines.push_back(Blanks(12) + name + ": Missing"); });
        return;
    }
    if (value->IsArray()) {
        const VariantArray& arr = value->AsArray();
        Text list;
        // Elements are read with one index along the first dimension. An array
        // of more dimensions has no element at one index, and an array that was
        // never dimensioned has no bounds: both give an empty element list.
        if (arr.Dimensions() == 1) {
            // Bounds that claim more elements than the array holds would only
            // fail for the missing ones; they are not walked at all.
            const auto [lower, upper] = arr.Bounds[0];
            const long long count =
                std::min<long long>(static_cast<long long>(upper) - lower + 1,
                                    static_cast<long long>(arr.Elements.size()));
            const long long shown = std::min<long long>(count, kMaxDumpElements);
            for (long long at = 0; at < shown; ++at) {
                quiet([&] {
                    Text element = Shown(arr.Elements[static_cast<std::size_t>(at)].ToText());
                    if (!list.empty()) list += " , ";
                    list += element;
                });
            }
            if (count > shown) {
                if (!list.empty()) list += ' ';
                list += "... (" + std::to_string(count - shown) + " more)";
            }
        }
        quiet([&] { lines.push_back(Blanks(12) + name + "() = (" + list + ")"); });
        return;
    }
    quiet([&] { lines.push_back(Blanks(12) + name + " = " + Shown(value->ToText())); });
}

void frmErrMn::AppendDumps(std::vector<Text>& lines, const std::unique_ptr<Collection>& names,
                           const std::unique_ptr<Collection>& values, const char* heading) const {
    const Collection& n = Read(names);
    if (n.Count() == 0) return;
    const Collection& v = Read(values);
    lines.emplace_back();
    lines.push_back(Blanks(8) + heading);
    for (long i = 1; i <= n.Count(); ++i) {
        // Item raises "Subscript out of range" when the values run short.
        DumpValue(lines, n.Item(i).ToText(), &v.Item(i));
    }
}

std::vector<Text> frmErrMn::BuildReport(const Text& moduleName, const Text& procTitle) const {
    const ErrObject& err = Err();
    std::vector<Text> lines;
    lines.reserve(32 + static_cast<std::size_t>(Read(argNames_).Count() + Read(varNames_).Count() +
                                                Read(callStack_).Count()));
    lines.emplace_back();
    lines.push_back(kRule);
    lines.emplace_back();
    lines.push_back("Runtime Error in Project:" + App().EXEName);
    lines.emplace_back();
    lines.push_back("On " + (clock_ ? clock_() : Now()).ToText());
    lines.emplace_back();
    lines.push_back("Begin Details");
    lines.emplace_back();
    lines.push_back(Blanks(4) + "Error Details:");
    lines.push_back(Blanks(8) + "Number: " + std::to_string(err.Number));
    lines.push_back(Blanks(8) + "Description: " + EscapeLogText(err.Description));
    lines.push_back(Blanks(8) + "Source: " + EscapeLogText(err.Source));
    if (err.ErlValue != 0) {
        lines.push_back(Blanks(8) + "Line of Procedure: " + std::to_string(err.ErlValue));
    }
    lines.push_back(Blanks(8) + "LastDllError: " + std::to_string(err.LastDllError));
    lines.emplace_back();
    lines.push_back(Blanks(4) + "Procedure [" + procTitle + "] in Module [" + moduleName + "]");
    AppendDumps(lines, argNames_, argValues_, "Arguments:");
    AppendDumps(lines, varNames_, varValues_, "Variables:");
    const Collection& stack = Read(callStack_);
    if (stack.Count() > 0) {
        lines.emplace_back();
        lines.push_back(Blanks(8) + "Call Stack:");
        for (const Variant& entry : stack)
            lines.push_back(Blanks(12) + ">" + entry.ToText());
    }
    lines.emplace_back();
    lines.push_back("End Details");
    lines.push_back(kRule);
    lines.emplace_back();
    return lines;
}

Text frmErrMn::JoinLines(const std::vector<Text>& lines) {
    std::size_t size = 0;
    for (const Text& l : lines)
        size += l.size() + 2;
    Text out;
    out.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

// --- The error log -----------------------------------------------------------

namespace {

struct OwnLog {
    Text File; // empty: the program's folder
    std::uint64_t Limit = 0;
};

OwnLog& TheOwnLog() {
    static OwnLog log;
    return log;
}

} // namespace

void frmErrMn::LogInStateFolder() {
    TheOwnLog() = {platform::Utf8FromPath(platform::StateFolder() /
                                          platform::PathFromUtf8(App().EXEName + ".ErrorLog.txt")),
                   std::uint64_t{1} << 20};
}

Text frmErrMn::ErrorLogPath() {
    if (!TheOwnLog().File.empty()) return TheOwnLog().File;
    const AppObject& app = App();
    Text path = app.Path;
    if (path.empty() || path.back() != '/') path += '/';
    return path + app.EXEName + ".ErrorLog.txt";
}

void frmErrMn::WriteErrorLog(const Text& text) {
    // Best effort: a step that fails is skipped, nothing is reported. The
    // report goes in with one appending write, so reports of programs that
    // share the log never interleave.
    QuietTrap quiet;
    Text path;
    quiet([&] { path = ErrorLogPath(); });
    if (path.empty()) return;
    const std::filesystem::path file = platform::PathFromUtf8(path);
    std::uint64_t limit = UINT64_MAX;
    if (!TheOwnLog().File.empty()) {
        limit = TheOwnLog().Limit;
        if (file.has_parent_path() &&
            platform::CreateFolders(file.parent_path(), /*ownerOnly=*/true))
            return;
    }
    (void)platform::AppendToLog(file, text, limit);
}

// --- Showing -----------------------------------------------------------------

std::int16_t frmErrMn::DysplayMessage(const Text& moduleName, const Text& procTitle) {
    const std::vector<Text> lines = BuildReport(moduleName, procTitle);
    Text text = JoinLines(lines);
    WriteErrorLog(text);
    txtOutput_ = std::move(text);
    EmptyCollection(argNames_);
    EmptyCollection(argValues_);
    EmptyCollection(varNames_);
    EmptyCollection(varValues_);
    // The call stack stays: the procedures on it are still running, and each
    // removes its own entry when it ends.
    Beep();
    if (!visible_) {
        // Kept alive while it shows, even if the presenter is replaced meanwhile.
        const std::shared_ptr<ReportPresenter> presenter = presenter_;
        visible_ = true;
        int index = 0;
        try {
            index = presenter ? presenter->ShowModal(*this, txtOutput_) : 0;
        } catch (...) {
            visible_ = false;
            throw;
        }
        visible_ = false;
        // The closing box (and anything unexpected) answers like Escape: Abort.
        cmdCommands_Click(index >= 0 && index <= 2 ? index : 0);
    } else if (presenter_) {
        presenter_->Update(txtOutput_);
    }
    if (answer_ == 3) ExitProgram();
    return answer_;
}

void frmErrMn::cmdCommands_Click(int index) {
    switch (index) {
    case 0:
    case 1:
    case 2:
        answer_ = static_cast<std::int16_t>(3 + index);
        break;
    case 3:
        Ui().ClipboardSetText(txtOutput_);
        break;
    default:
        break;
    }
}

namespace {

void PrintReport(const Text& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

int ReportAnswerOf(long messageBoxResult) {
    switch (messageBoxResult) {
    case vbRetry:
        return 1;
    case vbIgnore:
        return 2;
    default:
        return 0;
    }
}

int TerminalReportPresenter::ShowModal(frmErrMn&, const Text& text) {
    PrintReport(text);
    return ReportAnswerOf(
        MsgBox("Abort, Retry or Ignore?", vbAbortRetryIgnore + vbCritical, "Run-Time Error"));
}

void TerminalReportPresenter::Update(const Text& text) {
    PrintReport(text);
}

frmErrMn& SupportForm() {
    static frmErrMn form;
    return form;
}

namespace {
// Traps outside a command's scope report on the program's own form.
[[maybe_unused]] const bool kReportsOnSupportForm = [] {
    SetDefaultErrorReporter(&SupportForm());
    return true;
}();
} // namespace

} // namespace tnwk
