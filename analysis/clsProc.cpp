#include "analysis/clsProc.h"

#include "analysis/Declaration.h"
#include "analysis/NameScanner.h"
#include "analysis/clsParser.h"
#include "shell/basic/Scanner.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "util/modUtil.h"

namespace tnwk {

namespace {

constexpr const char* kModule = "clsProc";

vbide::vbext_ProcKind AsKind(long k) {
    return static_cast<vbide::vbext_ProcKind>(k);
}

// Whether column `column` (from 1) of the line lies in its comment, the
// line read on its own.
bool InComment(const vbide::CodeModule& code, long line, long column) {
    const Text text = code.Lines(line, 1);
    bool atStart = true;
    const basic::PhysicalLine l = basic::ScanLine(text, basic::Carry::None, atStart);
    return l.CommentAt != std::string_view::npos &&
           static_cast<std::size_t>(column - 1) >= l.CommentAt;
}

} // namespace

bool ThereIsProcOfKind(const vbide::Member& member, const vbide::CodeModule& code, long kind) {
    try {
        return vbide::Engine(code).HasProc(member.Name(), AsKind(kind));
    } catch (...) {
        return false;
    }
}

void clsProc::SetThis(std::shared_ptr<vbide::Member> member) {
    ErrorTrap trap(kModule, "Property Set This");
    endLineAsked_ = {};
    errorsAsked_ = {};
    trap([&] {
        this_ = std::move(member);
        // A re-targeted object must not keep describing the member before:
        // a member without any procedure kind is then skipped by every caller.
        procKind_ = 0;
        procKindBasic_ = 0;
        prototype_.clear();
        isBodedProc_ = false;
        nextKind_ = -1;
    });
    trap([&] { NextType(); });
}

bool clsProc::NextType() {
    for (long k = nextKind_ + 1; k <= 3; ++k) {
        if (ThereIsProcOfKind(*this_, *Code, k)) {
            endLineAsked_ = {};
            errorsAsked_ = {};
            nextKind_ = k;
            UpdateStatic();
            return true;
        }
    }
    return false;
}

bool clsProc::IsBodedProc() const {
    return isBodedProc_;
}

long clsProc::PrototypeLine() const {
    return Code->ProcBodyLine(this_->Name(), AsKind(procKind_));
}

long clsProc::ProcStartLine() const {
    ErrorTrap trap(kModule, "Property Get ProcStartLine");
    long result = 0;
    trap([&] { result = Code->ProcStartLine(this_->Name(), AsKind(procKind_)); });
    return result;
}

long clsProc::BeginLine() const {
    ErrorTrap trap(kModule, "Property Get BeginLine");
    long result = 0;
    trap([&] {
        // The host knows where the declaration ends: after its " _"
        // continuations, and for alternative headers under #If/#Else on the
        // #End If, so that code put after it runs in every variant.
        result = vbide::Engine(*Code).ProcDeclarationEndLine(this_->Name(), AsKind(procKind_));
        // A declaration still continued on the module's last line never ends.
        if (result == Code->CountOfLines() && IsContinuedLine(Code->Lines(result, 1))) result = 0;
    });
    return result;
}

void clsProc::UpdateStatic() {
    ErrorTrap trap(kModule, "Sub UpdateStatic");
    long p = 0;
    long b = 0;
    trap([&] { procKind_ = nextKind_; });
    trap([&] {
        p = PrototypeLine();
        b = BeginLine();
    });
    trap([&] {
        // A declaration continued past the module's last line (b is 0) is
        // taken to run to the end of the module; such a procedure has no
        // body and is left alone by every caller.
        const long last = b > 0 ? b : Code->CountOfLines();
        prototype_ = Code->Lines(p, last - p + 1);
    });
    trap([&] {
        // A member declared inside the declarations section has no body.
        isBodedProc_ = true;
        if (p == 1 && Code->CountOfDeclarationLines() > this_->CodeLocation()) isBodedProc_ = false;
    });
    trap([&] {
        // The kind and whether there is a body come from the declaration's
        // own keyword, not from words in its comments or strings.
        clsParser parser;
        const DeclarationKeyword k = ClassifyDeclaration(parser, prototype_);
        isBodedProc_ = isBodedProc_ && !k.Bodiless;
        if (k.KindBasic != 0) procKindBasic_ = k.KindBasic;
    });
}

long clsProc::EndProcLine() const {
    const EndLineAsked asked{this_.get(), procKind_, Code ? vbide::Engine(*Code).TextVersion() : 0};
    if (asked.Version != 0 && asked == endLineAsked_) return endLine_;
    endLine_ = FindEndProcLine();
    endLineAsked_ = asked;
    return endLine_;
}

long clsProc::FindEndProcLine() const {
    const char* word = nullptr;
    switch (procKindBasic_) {
    case 1:
        word = "Function";
        break;
    case 2:
        word = "Sub";
        break;
    case 3:
        word = "Property";
        break;
    default:
        RaiseError(9);
    }
    const long s = ProcStartLine();
    const long n = Code->ProcCountLines(this_->Name(), AsKind(procKind_));
    const long last = s + n - 1;
    // Upward from the region's last line: the real End comes before any
    // earlier line that merely holds the two words. A line is read with the
    // lines it continues onto, so that "End _" over "Sub" is found too.
    //
    // Each line is tokenized once: what a continued line's tail contributes
    // is the answer already worked out for the line below it, for both ways
    // the scan can arrive there (with an "End" waiting for its word or not).
    // A long continued statement therefore costs its length, not its square.
    clsParser parser;
    bool below[2] = {false, false}; // the statement from line i + 1, without / with End pending
    for (long i = last; i >= s; --i) {
        const Text line = BlanksForTabs(Code->Lines(i, 1));
        // A comment that continues swallows the lines below it: they add no words.
        bool atStart = true;
        const bool continued = i < last && basic::ScanLine(line, basic::Carry::None, atStart).Out ==
                                               basic::Carry::Code;
        // Two scans in one pass over the tokens: one arriving with nothing
        // pending, one arriving with an "End" waiting for its word.
        bool waiting[2] = {false, true};
        bool found[2] = {false, false};
        parser.SetCode(line);
        while (!parser.EOT() && !(found[0] && found[1])) {
            const std::string_view t = parser.NextToken();
            if (t.empty()) break;
            for (int k = 0; k < 2; ++k) {
                if (found[k]) continue;
                if (waiting[k]) {
                    waiting[k] = false;
                    found[k] = t == word;
                } else {
                    waiting[k] = t == "End";
                }
            }
        }
        bool here[2];
        for (int k = 0; k < 2; ++k)
            here[k] = found[k] || (continued && below[waiting[k] ? 1 : 0]);
        if (here[0]) return i;
        below[0] = here[0];
        below[1] = here[1];
    }
    return 0;
}

bool clsProc::Find(const Text& s, long& start, long& lineFound, bool nonCommented) const {
    ErrorTrap trap(kModule, "Function Find");
    bool result = false;
    trap([&] {
        const long last = EndProcLine() - 1;
        const long first = PrototypeLine() + start - 1;
        if (first >= 1 && s.size() >= 2) {
            // One search of the host over the whole range: a target of two or
            // more characters can only be found within a line, so this finds
            // what the line-by-line search below finds.
            for (long l = first; l <= last;) {
                long sl = l, sc = 1, el = last, ec = 0;
                if (!Code->Find(s, sl, sc, el, ec, false, false, false)) break;
                if (nonCommented && InComment(*Code, sl, sc)) {
                    l = sl + 1;
                    continue;
                }
                lineFound = sl;
                result = true;
                return;
            }
            lineFound = 0;
            return;
        }
        const long total = Code->CountOfLines();
        for (long l = first; l <= last; ++l) {
            long sl = l, sc = 1, el = l + 1 > total ? l : l + 1, ec = 1;
            if (!Code->Find(s, sl, sc, el, ec, false, false, false)) continue;
            if (nonCommented && InComment(*Code, sl, sc)) continue;
            lineFound = l;
            result = true;
            return;
        }
        lineFound = 0;
    });
    return result;
}

bool clsProc::HasGotoHell() const {
    long start = 1, line = 0;
    return Find("<<BEGIN_ERRORHANDLER_INS_LOC>>", start, line, false);
}

const std::vector<ErrorStatement>& clsProc::ErrorStatements() const {
    const EndLineAsked asked{this_.get(), procKind_, Code ? vbide::Engine(*Code).TextVersion() : 0};
    if (asked.Version != 0 && asked == errorsAsked_) return errors_;
    errorsAsked_ = {};
    ErrorStatementReader reader;
    const long first = PrototypeLine();
    const long last = EndProcLine() - 1;
    if (first >= 1 && last >= first)
        vbide::Engine(*Code).ForEachLine(
            first, last - first + 1,
            [&](long i, std::string_view line) { reader.AddLine(i, line); });
    errors_ = reader.Found();
    errorsAsked_ = asked;
    return errors_;
}

bool clsProc::HasHiddenErrorHandler() const {
    for (const ErrorStatement& s : ErrorStatements())
        if (s.Kind != ErrorStatementKind::Other) return true;
    return false;
}

bool clsProc::HasErrorHandler() const {
    return !ErrorStatements().empty();
}

bool clsProc::HasOwnErrorHandler() const {
    for (const ErrorStatement& s : ErrorStatements())
        if (!s.Target.empty() && !EqualsNoCase(s.Target, "ErrorHandlerEx")) return true;
    return false;
}

bool clsProc::IsValidProcKindBasic(long kindBasic) const {
    ErrorTrap trap(kModule, "Function IsValidProcKindBasic");
    bool result = false;
    trap([&] { result = kindBasic != 0; });
    return result;
}

bool clsProc::IsExpandedProc() const {
    ErrorTrap trap(kModule, "Property Get IsExpandedProc");
    bool result = false;
    trap([&] {
        if (IsValidProcKindBasic(procKindBasic_)) result = BeginLine() != EndProcLine();
    });
    return result;
}

bool clsProc::IsReturnValue() const {
    ErrorTrap trap(kModule, "Property Get IsReturnValue");
    bool result = false;
    trap([&] {
        switch (procKind_) {
        case vbide::vbext_pk_Get:
            result = true;
            break;
        case vbide::vbext_pk_Let:
        case vbide::vbext_pk_Set:
            result = false;
            break;
        default:
            result = procKindBasic_ == 1;
            break;
        }
    });
    return result;
}

Text clsProc::FormatedName() const {
    ErrorTrap trap(kModule, "Property Get FormatedName");
    Text result;
    trap([&] {
        const char* kind = nullptr;
        switch (procKind_) {
        case vbide::vbext_pk_Get:
            kind = "Property Get";
            break;
        case vbide::vbext_pk_Let:
            kind = "Property Let";
            break;
        case vbide::vbext_pk_Set:
            kind = "Property Set";
            break;
        default:
            kind = procKindBasic_ == 1 ? "Function" : "Sub";
            break;
        }
        result = FormatString("%s %s", {Variant(kind), Variant(this_->Name())});
    });
    return result;
}

Variant clsProc::ExitString() const {
    ErrorTrap trap(kModule, "Property Get ExitString");
    Variant result;
    trap([&] {
        switch (procKindBasic_) {
        case 1:
            result = "Exit Function";
            break;
        case 2:
            result = "Exit Sub";
            break;
        case 3:
            result = "Exit Property";
            break;
        default:
            break;
        }
    });
    return result;
}

Variant clsProc::UpdateArguments(bool& bUnknowTypes) {
    ErrorTrap trap(kModule, "Function UpdateArguments");
    trap([&] { ClearCollection(&arguments_); });
    trap([&] { ScanArguments(prototype_, bUnknowTypes, arguments_); });
    return Variant();
}

Variant clsProc::UpdateVariables(bool& bUnknowTypes) {
    ErrorTrap trap(kModule, "Function UpdateVariables");
    Text text;
    trap([&] { ClearCollection(&variables_); });
    trap([&] {
        // A Declare statement or an Event declaration has no body; nor has
        // a declaration that runs off the module.
        if (!isBodedProc_) return;
        const long b = BeginLine();
        if (b < 1) return;
        long e = EndProcLine();
        // Without its own End (a Property Get closed by End Function, say, in
        // code that still loads), the body is taken to run to the next End of
        // any kind; without one, there are no variables to count.
        if (e == 0) e = NextEndStatement(b + 1);
        if (e <= b) return; // written wholly on its declaration line, or nothing found
        // The declaration's own words are never variables: scan what follows
        // a statement separator on its last line, then the body.
        text = StatementsAfterDeclaration(prototype_);
        text += "\r\n";
        text += Code->Lines(b + 1, e - b - 1);
    });
    trap([&] {
        if (bUnknowTypes)
            ScanVariables(text, bUnknowTypes, variables_);
        else
            ScanUnconditionalVariables(text, bUnknowTypes, variables_);
    });
    return Variant();
}

long clsProc::NextEndStatement(long from) const {
    clsParser parser;
    const long count = Code->CountOfLines();
    for (long i = from; i <= count; ++i) {
        parser.SetCode(Code->Lines(i, 1), true);
        while (!parser.EOT()) {
            if (parser.NextToken() != "End") continue;
            const std::string_view w = parser.NextToken();
            if (w == "Function" || w == "Sub" || w == "Property") return i;
        }
    }
    return 0;
}

} // namespace tnwk
