#include "generator/clsErrorHandler.h"

#include "analysis/clsParser.h"
#include "shell/modMaIN.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/ErrorTrap.h"
#include "util/modUtil.h"

#include <algorithm>

namespace tnwk {

std::shared_ptr<clsErrorHandler> gErrorHandler;

clsErrorHandler& ErrorHandlerInstance() {
    if (!gErrorHandler) gErrorHandler = std::make_shared<clsErrorHandler>();
    return *gErrorHandler;
}

namespace {

constexpr const char* kModule = "clsErrorHandler";

Text JoinCrLf(const std::vector<Text>& lines) {
    Text out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}

ProgressDisplay& ProgressOf(const clsCodeGenerator& driver) {
    if (!driver.Progress()) RaiseError(91, {}, "Object variable or With block variable not set");
    return *driver.Progress();
}

bool StartsWith(const Text& s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin());
}

} // namespace

clsErrorHandler::clsErrorHandler() {
    ErrorTrap trap(kModule, "Sub Class_Initialize");
    trap([&] { tabWidth_ = 4; });
}

clsErrorHandler::~clsErrorHandler() {
    if (Out) Out->RemoveListener(*this);
}

void clsErrorHandler::Initialize() {
    ErrorTrap trap(kModule, "Sub Initialize");
    trap([&] {
        if (Out) Out->RemoveListener(*this);
        Out = std::make_shared<clsCodeGenerator>();
        Out->AddListener(*this);
        proceduresChanged_ = 0;
        warnings_.clear();
    });
    const auto read = [&](bool& option, std::string_view key, int defaultValue) {
        trap([&] { option = OptionAsBoolean(ReadOptionText(key, defaultValue)); });
    };
    read(options_.DumpArgument, "DumpArgument", 1);
    read(options_.DumpVariable, "DumpVariable", 1);
    read(options_.UseLineNo, "UseLineNo", 1);
    read(options_.UseCallStack, "UseCallStack", 0);
    read(options_.MakeExe, "MakeExe", 0);
    read(options_.CommentOut, "CommentOut", 0);
}

Text clsErrorHandler::ErrorHandler(clsProc& Proc, long& nLines) {
    ErrorTrap trap(kModule, "Property Get ErrorHandler");
    Text result;
    trap([&] {
        HandlerTextInput in;
        in.Component = Proc.Code->Parent()->Name();
        in.DisplayName = Proc.FormatedName();
        in.ExitString = Proc.ExitString().ToText();
        in.Arguments = options_.DumpArgument ? &Proc.Arguments() : nullptr;
        in.Variables = options_.DumpVariable ? &Proc.Variables() : nullptr;
        in.UseCallStack = options_.UseCallStack;
        in.Tab = Text(static_cast<std::size_t>(tabWidth_), ' ');
        const std::vector<Text> lines = ErrorHandlerTextLines(in);
        nLines = static_cast<long>(lines.size());
        result = JoinCrLf(lines);
    });
    return result;
}

bool clsErrorHandler::ThereIsSupportClass(bool OpenIt) {
    ErrorTrap trap(kModule, "Property Get ThereIsSupportClass");
    std::shared_ptr<vbide::VBComponents> components;
    long count = 0;
    trap([&] {
        components = Out->Environment->This()->ActiveVBProject()->VBComponents();
        count = components->Count();
    });
    for (long i = 1; i <= count && !trap.Left(); ++i) {
        bool found = false;
        trap([&] {
            std::shared_ptr<vbide::VBComponent> component = components->Item(i);
            if (!IsSupportClass(component->Name())) return;
            if (OpenIt) component->DesignerWindow()->SetVisible(true);
            found = true;
        });
        if (found) return true;
    }
    if (OpenIt) trap([] { Beep(); });
    return false;
}

void clsErrorHandler::AddSupportClass() {
    ErrorTrap trap(kModule, "Function AddSupportClass");
    bool present = false;
    trap([&] { present = ThereIsSupportClass(false); });
    if (present || trap.Left()) return;
    trap([&] { ProgressOf(*Out).SetText(0, LoadResString(20005)); });
    Text path;
    trap([&] { path = GetAppPath() + "Template\\frmErrMn.frm"; });
    std::shared_ptr<vbide::VBComponent> component;
    trap([&] {
        component = Out->ActiveProject->This()->VBComponents()->AddFile(ToPosixPath(path));
    });
    trap([] { DoEvents(); });
    trap([&] { component->SetName(Text(kSupportFormName)); });
    trap([&] { component->CodeModule()->CodePane()->Window()->Close(); });
    trap([] { DoEvents(); });
    trap([&] { component->DesignerWindow()->Close(); });
    trap([] { DoEvents(); });
}

void clsErrorHandler::Start(bool& Add, bool& /*EntireProject*/) {
    ErrorTrap trap(kModule, "Sub Out_Start");
    // The inserted code calls the support form, so every insertion makes sure
    // the project has it, whether it targets one procedure or all of them.
    if (Add) trap([&] { AddSupportClass(); });
}

void clsErrorHandler::OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component,
                                         bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessComponent");
    trap([&] { supportComponent_ = IsSupportClass(Component->Name()); });
}

bool clsErrorHandler::Qualifies(clsProc& proc, bool add) const {
    if (!add) return proc.HasGotoHell();
    if (proc.HasGotoHell()) return false;
    if (!options_.CommentOut) return !proc.HasErrorHandler();
    // Ticking "comment out" adds the procedures whose only error statements
    // are Resume Next or Goto 0 to those that receive the blocks; it never
    // drops the procedures without any error statement. A procedure with an
    // On Error GoTo of the user's own (and nothing to comment out) is left
    // alone, as without the option.
    return proc.HasHiddenErrorHandler() || !proc.HasErrorHandler();
}

bool clsErrorHandler::HasSoundLines(clsProc& proc, vbide::VBComponent* component) {
    const long begin = proc.BeginLine();
    const long end = proc.EndProcLine();
    if (begin > 0 && end > begin) return true;
    // Without its End line (or with a header that runs off the module) the
    // blocks cannot be placed: an entry block without its handler block would
    // not compile. Only source the environment would reject looks like this.
    Warn(proc, component, proc.PrototypeLine(),
         end == 0 ? "its End statement was not found; the procedure was left unchanged."
                  : "its declaration does not end; the procedure was left unchanged.");
    return false;
}

void clsErrorHandler::Warn(clsProc& proc, vbide::VBComponent* component, long line,
                           const Text& why) {
    GenerationWarning w;
    w.Component = component ? component->Name() : Text("?");
    w.Procedure = proc.FormatedName();
    w.Line = line;
    w.Message = w.Component + ": " + w.Procedure + " (line " + std::to_string(line) + "): " + why;
    warnings_.push_back(std::move(w));
}

void clsErrorHandler::OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component,
                                         clsProc& Proc, bool& Add) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessProcedure");
    // Declare statements, Event declarations, one-line procedures and the
    // support form's own procedures are never touched.
    bool eligible = false;
    trap([&] { eligible = Proc.IsExpandedProc() && Proc.IsBodedProc() && !supportComponent_; });
    if (!eligible || trap.Left()) return;

    bool more = true;
    while (more && !trap.Left()) {
        bool qualifies = false;
        trap([&] { qualifies = Qualifies(Proc, Add) && HasSoundLines(Proc, Component.get()); });
        if (qualifies) {
            bool blocks = false;
            bool hasBody = false;
            trap([&] { hasBody = Proc.EndProcLine() != Proc.BeginLine(); });
            if (hasBody) {
                if (Add) {
                    bool known = false;
                    if (options_.DumpVariable) trap([&] { Proc.UpdateVariables(known); });
                    if (options_.DumpArgument) trap([&] { Proc.UpdateArguments(known); });
                }
                if (options_.CommentOut) trap([&] { AddCommentOut(Proc, Add); });
                bool a = false, b = false;
                trap([&] { a = AddErrorHandlerInsertLocationA(Proc, Add); });
                trap([&] { b = AddErrorHandlerInsertLocationB(Proc, Add); });
                blocks = a && b;
                ++proceduresChanged_;
            }
            if (Add) {
                if (options_.UseLineNo && blocks) trap([&] { AddLineNo(Proc, Add); });
            } else {
                trap([&] { AddLineNo(Proc, Add); });
            }
        }
        more = false; // a failing NextType ends the walk rather than repeating a kind
        trap([&] { more = Proc.NextType(); });
    }
}

bool clsErrorHandler::AddErrorHandlerInsertLocationA(clsProc& proc, bool add) {
    ErrorTrap trap(kModule, "Function AddErrorHandlerInsertLocationA");
    if (!add) {
        RemoveBlock(proc, Marker::BeginOnError, Marker::EndOnError, trap);
        return !trap.Left();
    }
    long n = 0;
    std::vector<Text> lines;
    trap([&] {
        n = proc.BeginLine() + 1;
        lines =
            EntryBlockLines(proc.Code->Parent()->Name(), proc.FormatedName(), options_.UseCallStack,
                            Text(static_cast<std::size_t>(tabWidth_), ' '));
    });
    // One insertion of the whole block gives the same lines as one insertion
    // per line, at a fraction of the cost in a long module.
    bool done = trap([&] { proc.Code->InsertLines(n, JoinCrLf(lines)); });
    trap([&] { entryBlockEndLine_ = n + static_cast<long>(lines.size()) - 1; });
    return done && !trap.Left();
}

bool clsErrorHandler::AddErrorHandlerInsertLocationB(clsProc& proc, bool add) {
    ErrorTrap trap(kModule, "Function AddErrorHandlerInsertLocationB");
    if (!add) {
        RemoveBlock(proc, Marker::BeginErrorHandler, Marker::EndErrorHandler, trap);
        return !trap.Left();
    }
    long n = 0;
    trap([&] {
        n = proc.EndProcLine();
        handlerBlockStartLine_ = n;
    });
    Text block;
    trap([&] {
        long nLines = 0;
        const Text h = ErrorHandler(proc, nLines);
        const Text s = SeparatorLine();
        block = JoinCrLf(
            {MarkerLine(Marker::BeginErrorHandler), s, h, s, MarkerLine(Marker::EndErrorHandler)});
    });
    bool done = trap([&] { proc.Code->InsertLines(n, block); });
    return done && !trap.Left();
}

void clsErrorHandler::RemoveBlock(clsProc& proc, Marker begin, Marker end, ErrorTrap& trap) {
    long b = 0, e = 0;
    trap([&] {
        long start = 1;
        proc.Find(MarkerSearchKey(begin), start, b, false);
    });
    trap([&] {
        long start = 1;
        proc.Find(MarkerSearchKey(end), start, e, false);
    });
    // A pair of which one marker is missing, or which stands in the wrong
    // order, is left alone.
    if (b >= 1 && e >= 1 && b < e) trap([&] { proc.Code->DeleteLines(b, e - b + 1); });
}

bool clsErrorHandler::AddCommentOut(clsProc& proc, bool add) {
    ErrorTrap trap(kModule, "Function AddCommentOut");
    // Search positions are relative to the header's first line: r means module
    // line PrototypeLine + r - 1.
    const auto walk = [&](const Text& pattern, bool nonCommented, auto&& rewrite) {
        long p = 0, last = 0;
        trap([&] {
            p = proc.PrototypeLine();
            last = proc.EndProcLine() - p; // the line before End
        });
        long r = 1;
        while (r <= last && !trap.Left()) {
            long f = 0;
            bool hit = false;
            trap([&] {
                long start = r;
                hit = proc.Find(pattern, start, f, nonCommented);
            });
            // Nothing at or after r: a later start finds nothing either.
            if (!hit) break;
            trap([&] { rewrite(f, proc.Code->Lines(f, 1)); });
            r = f - p + 2; // go on after the line just handled
        }
    };
    if (add) {
        for (const char* pattern : {"On Error Resume Next", "On Error Goto 0"})
            walk(pattern, true, [&](long f, const Text& line) {
                proc.Code->ReplaceLine(f, Text(kCommentOutPrefix) + line);
            });
    } else {
        // Restores only what insertion wrote: a line that merely contains the
        // prefix somewhere else is left as it is.
        walk(Text(kCommentOutPrefix), false, [&](long f, const Text& line) {
            if (StartsWith(line, kCommentOutPrefix))
                proc.Code->ReplaceLine(f, line.substr(kCommentOutPrefix.size()));
        });
    }
    return !trap.Left();
}

bool clsErrorHandler::AddLineNo(clsProc& proc, bool add) {
    ErrorTrap trap(kModule, "Function AddLineNo");
    long first = 0, last = 0;
    if (add) {
        first = entryBlockEndLine_ + 1;
        last = handlerBlockStartLine_;
    } else {
        trap([&] {
            first = proc.BeginLine() + 1;
            last = proc.EndProcLine() - 1;
        });
    }
    clsParser head; // comments stay in the text; underscores stay inside words
    head.SetRemoveComments(false);
    clsParser tail; // reports the underscore of a continuation
    tail.SetRemoveComments(false);
    tail.SetDontSeeUnderscore(false);

    long next = 1;
    bool continued = false;
    for (long i = first; i <= last && !trap.Left(); ++i) {
        Text text;
        trap([&] { text = proc.Code->Lines(i, 1); });
        if (!continued) {
            trap([&] {
                head.SetData(text);
                const Text t1(head.NextToken());
                if (add) {
                    const Text t2(head.NextToken());
                    if (IsNumeric(t1) || t1 == "'" || t1.empty() || t1 == "Case" ||
                        t1.front() == '#' || t2 == ":")
                        return;
                    if (head.NextToken() == ":") return;
                    proc.Code->ReplaceLine(i, NumberedLine(next, text));
                    ++next;
                } else {
                    if (t1.empty()) return;
                    const bool number = IsNumeric(t1) || (t1.back() == ':' &&
                                                          IsNumeric(t1.substr(0, t1.size() - 1)));
                    if (!number) return;
                    // Everything up to and including the character after the
                    // number goes. A line that holds only a number (a bare
                    // line label) has nothing after it and becomes empty.
                    const long keep = std::max<long>(0, head.LenData() - head.Pos());
                    proc.Code->ReplaceLine(
                        i, text.substr(text.size() - std::min<std::size_t>(text.size(), keep)));
                }
            });
        }
        trap([&] {
            tail.SetData(text);
            tail.SetIncrement(-1);
            continued = tail.NextToken() == "_";
        });
    }
    return !trap.Left();
}

void clsErrorHandler::OnDone(bool& EntireProject, bool& Add) {
    if (!(EntireProject && options_.MakeExe && Add)) return;
    // A failed build is reported in a message of its own, and the command
    // still ends normally.
    try {
        ProgressOf(*Out).SetText(0, LoadResString(20021));
        if (BuildProject)
            BuildProject();
        else
            Out->Environment->This()->ActiveVBProject()->MakeCompiledFile();
    } catch (...) {
        MsgBox(LoadResString(20502), vbCritical, App().Title);
    }
}

} // namespace tnwk
