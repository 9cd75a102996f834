#include "generator/clsErrorHandler.h"

#include "analysis/Declaration.h"
#include "analysis/ErrorStatements.h"
#include "analysis/clsParser.h"
#include "generator/ErrorMode.h"
#include "generator/ProcedurePolicy.h"
#include "generator/SupportComponents.h"
#include "generator/SupportFormTemplate.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "shell/runtime/App.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "util/modUtil.h"

#include <algorithm>
#include <unordered_set>

namespace tnwk {

namespace {

constexpr const char* kModule = "clsErrorHandler";
// How each of the four marker search keys ends.
constexpr std::string_view kMarkerTail = "_INS_LOC>>";
constexpr long kLargestLineNumber = 65529;

template <class Lines> Text JoinCrLf(const Lines& lines) {
    std::size_t size = 0;
    for (std::string_view line : lines)
        size += line.size() + 2;
    Text out;
    out.reserve(size);
    bool first = true;
    for (std::string_view line : lines) {
        if (!first) out += "\r\n";
        out += line;
        first = false;
    }
    return out;
}
Text JoinCrLf(std::initializer_list<std::string_view> lines) {
    return JoinCrLf<std::initializer_list<std::string_view>>(lines);
}

ProgressDisplay& ProgressOf(const clsCodeGenerator& driver) {
    if (!driver.Progress()) RaiseError(91, {}, "Object variable or With block variable not set");
    return *driver.Progress();
}

bool EndsWithNoCase(const Text& s, std::string_view suffix) {
    return s.size() >= suffix.size() &&
           EqualsNoCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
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

void clsErrorHandler::Initialize(std::shared_ptr<vbide::VBE> environment, frmErrMn* form) {
    ErrorTrap trap(kModule, "Sub Initialize");
    trap([&] {
        if (Out) Out->RemoveListener(*this);
        Out = std::make_shared<clsCodeGenerator>();
        Out->SetEnvironment(std::move(environment));
        Out->SetSupportForm(form);
        Out->AddListener(*this);
        proceduresChanged_ = 0;
        namesChanged_ = 0;
        supportFormMissing_ = false;
        warnings_.clear();
        supportFormUnusable_ = false;
        buildFailed_ = false;
        buildError_.clear();
    });
    options_ = ReadGenerationOptions();
}

GenerationOptions ReadGenerationOptions() {
    ErrorTrap trap(kModule, "Sub Initialize");
    GenerationOptions options;
    const auto read = [&](bool& option, std::string_view key, int defaultValue) {
        trap([&] { option = OptionAsBoolean(ReadOptionText(key, defaultValue)); });
    };
    read(options.DumpArgument, "DumpArgument", 1);
    read(options.DumpVariable, "DumpVariable", 1);
    read(options.UseLineNo, "UseLineNo", 1);
    read(options.UseCallStack, "UseCallStack", 0);
    read(options.MakeExe, "MakeExe", 0);
    read(options.CommentOut, "CommentOut", 0);
    read(options.SourceLineNumbers, "LineNoStyle", 0);
    trap([&] { options.ErrorMode = ErrorModeOption(); });
    return options;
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

namespace {

// The support form's template, in the add-in's folder.
Text TemplatePath() {
    return GetAppPath() + "Template\\frmErrMn.frm";
}

// The call stack's support class, beside it.
Text GuardTemplatePath() {
    return GetAppPath() + "Template\\clsErrMnCall.cls";
}

// A procedure declared Static keeps its local variables from one call to
// the next, so the entry block's object would not be released when it is
// left: such a procedure gets no call-stack entry.
bool IsStaticProcedure(std::string_view prototype) {
    std::size_t at = 0;
    while (at < prototype.size()) {
        const std::size_t begin = prototype.find_first_not_of(" \t\r\n", at);
        if (begin == std::string_view::npos) break;
        std::size_t end = prototype.find_first_of(" \t\r\n(", begin);
        if (end == std::string_view::npos) end = prototype.size();
        const std::string_view word = prototype.substr(begin, end - begin);
        if (EqualsNoCase(word, "Static")) return true;
        if (word.empty() || EqualsNoCase(word, "Sub") || EqualsNoCase(word, "Function") ||
            EqualsNoCase(word, "Property") || word.front() == '\'')
            return false;
        at = end;
    }
    return false;
}

} // namespace

void clsErrorHandler::AddSupportClass() {
    ErrorTrap trap(kModule, "Function AddSupportClass");
    bool present = false;
    trap([&] { present = ThereIsSupportClass(false); });
    if (trap.Left()) return;
    if (present) {
        // The inserted code calls the support form's members: a component of
        // that name that is not a form cannot answer them, and nothing the
        // inserter wrote would compile.
        trap([&] { CheckSupportClassIsForm(); });
        return;
    }
    trap([&] { ProgressOf(*Out).SetText(0, LoadResString(20005)); });
    Text path;
    trap([&] { path = TemplatePath(); });
    trap([&] { AddFromTemplate(path, kSupportFormName, true); });
}

void clsErrorHandler::AddGuardClass() {
    ErrorTrap trap(kModule, "Function AddGuardClass");
    Text path;
    trap([&] { path = GuardTemplatePath(); });
    trap([&] { AddFromTemplate(path, kCallGuardClassName, false); });
}

void clsErrorHandler::AddFromTemplate(const Text& path, std::string_view name, bool hasDesigner) {
    ErrorTrap trap(kModule, "Function AddFromTemplate");
    // What the template holds is checked before it joins the project: the
    // inserted code calls its members.
    trap([&] { CheckTemplate(path); });
    if (supportFormUnusable_) return;
    std::shared_ptr<vbide::VBComponent> component;
    trap([&] {
        component = Out->ActiveProject->This()->VBComponents()->AddFile(ToPosixPath(path));
    });
    trap([] { DoEvents(); });
    trap([&] { component->SetName(Text(name)); });
    trap([&] { component->CodeModule()->CodePane()->Window()->Close(); });
    trap([] { DoEvents(); });
    if (!hasDesigner) return;
    trap([&] { component->DesignerWindow()->Close(); });
    trap([] { DoEvents(); });
}

void clsErrorHandler::SetErrorMode() {
    ErrorTrap trap(kModule, "Sub SetErrorMode");
    trap([&] {
        vbide::VBProject& project = *Out->ActiveProject->This();
        const std::shared_ptr<vbide::VBComponent> form = ComponentNamed(project, kSupportFormName);
        if (!form || !form->CodeModule()) return;
        const std::shared_ptr<vbide::CodeModule> code = form->CodeModule();
        const long line = RaiseErrorsLine(*code);
        if (line == 0) return; // a copy from before the mode; Start warned
        const bool raise = ErrorModeFor(options_.ErrorMode, project) == ErrorMode::Raise;
        const Text wanted = Text(kRaiseErrorsConstant) + (raise ? "True" : "False");
        if (code->Lines(line, 1) != wanted) code->ReplaceLine(line, wanted);
    });
}

void clsErrorHandler::CheckGuardClass() {
    vbide::VBProject& project = *Out->ActiveProject->This();
    const std::shared_ptr<vbide::VBComponent> c = ComponentNamed(project, kCallGuardClassName);
    if (!c) {
        guardClassMissing_ = true;
        CheckTemplate(GuardTemplatePath());
        return;
    }
    // The form sets the Depth of the class's objects: a class of that name
    // without it is another program's, and the form would not compile.
    if (c->Type() == vbide::vbext_ct_ClassModule && c->CodeModule() &&
        vbide::Engine(*c->CodeModule()).HasProc("Depth", vbide::vbext_pk_Let))
        return;
    supportFormUnusable_ = true;
    RaiseError(5, {},
               "The component " + c->Name() +
                   (c->Type() == vbide::vbext_ct_ClassModule
                        ? Text(" is not the support form's call-stack class (it has no Depth "
                               "property)")
                        : Text(" is not a class module")) +
                   ", but the support form frmErrMn needs its class " + Text(kCallGuardClassName) +
                   ". Rename that component (or remove it) and run the command again; "
                   "nothing was changed.");
}

bool clsErrorHandler::SupportFormIsCurrent() {
    vbide::VBProject& project = *Out->ActiveProject->This();
    const std::shared_ptr<vbide::VBComponent> form = ComponentNamed(project, kSupportFormName);
    if (!form || !form->CodeModule()) return false;
    const std::shared_ptr<vbide::CodeModule> code = form->CodeModule();
    return vbide::Engine(*code).HasProc("EnterCall", vbide::vbext_pk_Proc) &&
           RaiseErrorsLine(*code) != 0;
}

void clsErrorHandler::CheckTemplate(const Text& path) {
    supportFormUnusable_ = true;
    const Text file = ToPosixPath(path);
    auto bytes = platform::ReadFile(platform::PathFromUtf8(file));
    if (!bytes) RaiseError(53, {}, "File not found: " + file + " (" + bytes.error().Reason + ")");
    if (EndsWithNoCase(file, ".cls"))
        CheckSupportClassTemplate(file, *bytes, kCallGuardClassName);
    else
        CheckSupportFormTemplate(file, *bytes);
    supportFormUnusable_ = false;
}

void clsErrorHandler::CheckSupportClassIsForm() {
    std::shared_ptr<vbide::VBComponents> components = Out->ActiveProject->This()->VBComponents();
    for (long i = 1, n = components->Count(); i <= n; ++i) {
        std::shared_ptr<vbide::VBComponent> c = components->Item(i);
        if (!IsSupportClass(c->Name())) continue;
        if (c->Type() == vbide::vbext_ct_VBForm) return;
        supportFormUnusable_ = true;
        RaiseError(5, {},
                   "The component " + c->Name() +
                       " is not a form, but the inserted code calls the support form "
                       "frmErrMn. Rename that component (or remove it) and run the command "
                       "again; nothing was changed.");
    }
}

void clsErrorHandler::Start(bool& Add, bool& /*EntireProject*/) {
    ErrorTrap trap(kModule, "Sub Out_Start");
    // The inserted code calls the support form. A component of that name
    // that cannot serve stops the insertion here; a missing form is added
    // when the run is done, and only when it changed a procedure (OnDone).
    supportFormMissing_ = false;
    guardClassMissing_ = false;
    callStackGuard_ = true;
    if (!Add) return;
    bool present = false;
    trap([&] { present = ThereIsSupportClass(false); });
    if (trap.Left()) return;
    if (present) {
        trap([&] { CheckSupportClassIsForm(); });
        if (supportFormUnusable_ || trap.Left()) return;
        // A copy of the form from before the call stack's class and the error
        // mode has neither EnterCall nor the mode's constant: the entry blocks
        // then push nothing (code calling EnterCall would not compile), and
        // the form asks as it always did.
        trap([&] { callStackGuard_ = SupportFormIsCurrent(); });
        if (!callStackGuard_) {
            bool raise = false;
            trap([&] {
                raise = ErrorModeFor(options_.ErrorMode, *Out->ActiveProject->This()) ==
                        ErrorMode::Raise;
            });
            if (options_.UseCallStack || raise) {
                GenerationWarning w;
                w.Component = Text(kSupportFormName);
                w.Message = Text(kSupportFormName) +
                            ": the project's copy of the support form is older than this "
                            "add-in: it keeps no call stack that stays right after an Exit "
                            "statement and it always shows the dialog, so no call-stack entry "
                            "was inserted. Remove frmErrMn from the project and insert again to "
                            "install the current form.";
                warnings_.push_back(std::move(w));
            }
        }
    } else {
        supportFormMissing_ = true;
        // A template that cannot be added stops the insertion before any
        // procedure calls the form it would have been.
        trap([&] { CheckTemplate(TemplatePath()); });
    }
    if (supportFormUnusable_ || trap.Left()) return;
    // The current form declares the class's objects: the class comes with it.
    if (callStackGuard_) trap([&] { CheckGuardClass(); });
}

void clsErrorHandler::OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component,
                                         bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessComponent");
    trap([&] { supportComponent_ = IsSupportComponent(Component->Name()); });
    // The file lines, taken before anything in the component moves (the
    // source style numbers by them, a warning names them); every block
    // inserted or deleted later is recorded, so that a line's place before
    // the edits can be worked out.
    fileLines_.clear();
    edits_.clear();
    walkedModule_ = nullptr;
    trap([&] {
        const auto module = Component->CodeModule();
        walkedModule_ = module.get();
        if (module) fileLines_ = vbide::Engine(*module).FileLinesOfCode();
    });
}

long clsErrorHandler::LineBeforeEdits(long line) const {
    for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) {
        if (line >= it->Line + it->Inserted)
            line += it->Deleted - it->Inserted;
        else if (line >= it->Line)
            return 0; // a line of ours
    }
    return line;
}

long clsErrorHandler::SourceLineOf(long line) const {
    line = LineBeforeEdits(line);
    return line >= 1 && line < static_cast<long>(fileLines_.size())
               ? fileLines_[static_cast<std::size_t>(line)]
               : 0;
}

bool clsErrorHandler::Qualifies(clsProc& proc, bool add) const {
    if (!add) {
        // Any of the four markers: a procedure whose blocks are damaged is
        // named (PlanRemoval), never silently left instrumented.
        long start = 1, line = 0;
        return proc.Find(Text(kMarkerTail), start, line, false);
    }
    return ProcedurePolicy(options_.CommentOut).Qualifies(proc);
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
    if (component) w.File = component->FileNames(1);
    // The line as an editor numbers the file (the hidden header and
    // attributes counted) as it is on disk, before this run changed it: the
    // line the user finds there.
    w.FileLine = line;
    const long before = proc.Code.get() == walkedModule_ ? LineBeforeEdits(line) : 0;
    if (!w.File.empty() && before >= 1 && before < static_cast<long>(fileLines_.size())) {
        w.FileLine = fileLines_[static_cast<std::size_t>(before)];
    } else if (!w.File.empty()) {
        if (fileLinesVersion_ == 0 ||
            fileLinesVersion_ != vbide::Engine(*proc.Code).TextVersion()) {
            fileLinesNow_ = vbide::Engine(*proc.Code).FileLinesOfCode();
            fileLinesVersion_ = vbide::Engine(*proc.Code).TextVersion();
        }
        if (line >= 1 && line < static_cast<long>(fileLinesNow_.size()))
            w.FileLine = fileLinesNow_[static_cast<std::size_t>(line)];
    }
    w.Detail = w.Component + "." + proc.This()->Name() + " (" + w.Procedure + "): " + why;
    w.Message = (w.File.empty() ? w.Component : w.File) + ":" + std::to_string(w.FileLine) + ": " +
                w.Detail;
    warnings_.push_back(std::move(w));
}

void clsErrorHandler::OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component,
                                         clsProc& Proc, bool& Add) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessProcedure");
    // Declare statements, Event declarations, one-line procedures and the
    // support form's own procedures are never touched; nor is anything when
    // the support form the inserted code would call is unusable.
    bool eligible = false;
    trap([&] {
        if (Add && supportFormUnusable_) return;
        // A declaration continued past the module's last line looks like a
        // one-line procedure (no End after it); it is named, not skipped.
        if (!supportComponent_ && Proc.IsBodedProc() && Proc.BeginLine() == 0) {
            HasSoundLines(Proc, Component.get());
            return;
        }
        eligible = ProcedurePolicy::Eligible(supportComponent_, Proc);
    });
    if (!eligible || trap.Left()) return;

    bool more = true;
    bool first = true;
    bool changed = false;
    while (more && !trap.Left()) {
        bool qualifies = false;
        std::vector<long> commentOut;
        trap([&] {
            // A later accessor written on one line is skipped as the first
            // kind would be.
            if (!first && !Proc.IsExpandedProc()) return;
            if (!Qualifies(Proc, Add)) return;
            if (!HasSoundLines(Proc, Component.get())) return;
            if (HasVariants(Proc, Component.get())) return;
            if (Add && options_.CommentOut && !PlanCommentOut(Proc, Component.get(), commentOut))
                return;
            if (!Add && !PlanRemoval(Proc, Component.get())) return;
            if (Add && PushesCallStackEntry(Proc) && UsesGuardVariable(Proc, Component.get()))
                return;
            qualifies = true;
        });
        first = false;
        if (qualifies) {
            bool blocks = false;
            bool hasBody = false;
            trap([&] { hasBody = Proc.EndProcLine() != Proc.BeginLine(); });
            if (hasBody) {
                if (Add) {
                    bool known = false;
                    if (options_.DumpVariable) trap([&] { Proc.UpdateVariables(known); });
                    if (options_.DumpArgument) trap([&] { Proc.UpdateArguments(known); });
                } else {
                    // The planned numbers first, while the lines stand where
                    // the plan found them; all of these rewrite in place.
                    trap([&] { AddLineNo(Proc, Add); });
                }
                // Removal restores what was commented out whatever the option
                // says now: the prefix would otherwise stay for good.
                if (!Add || options_.CommentOut)
                    trap([&] { AddCommentOut(Proc, Add, commentOut); });
                bool a = false, b = false;
                trap([&] { a = AddErrorHandlerInsertLocationA(Proc, Add); });
                trap([&] { b = AddErrorHandlerInsertLocationB(Proc, Add); });
                blocks = a && b;
                ++proceduresChanged_;
                changed = true;
            }
            if (Add && options_.UseLineNo && blocks) trap([&] { AddLineNo(Proc, Add); });
        }
        more = false; // a failing NextType ends the walk rather than repeating a kind
        trap([&] { more = Proc.NextType(); });
    }
    if (changed) ++namesChanged_;
}

bool clsErrorHandler::PushesCallStackEntry(clsProc& proc) const {
    return options_.UseCallStack && callStackGuard_ && !IsStaticProcedure(proc.Prototype());
}

bool clsErrorHandler::UsesGuardVariable(clsProc& proc, vbide::VBComponent* component) {
    long start = 1, line = 0;
    if (!proc.Find(Text(kCallGuardVariable), start, line, false)) return false;
    Warn(proc, component, line,
         "it uses the name " + Text(kCallGuardVariable) +
             ", which the entry block declares for the call stack; the procedure was left "
             "unchanged.");
    return true;
}

bool clsErrorHandler::HasVariants(clsProc& proc, vbide::VBComponent* component) {
    const long count =
        vbide::Engine(*proc.Code)
            .ProcCount(proc.This()->Name(), static_cast<vbide::vbext_ProcKind>(proc.ProcKind()));
    if (count <= 1) return false;
    // Complete variants of one procedure in the branches of an #If block:
    // the procedure operations see only the first, and handling one variant
    // alone would leave the build different in each branch.
    Warn(proc, component, proc.PrototypeLine(),
         "it is written " + std::to_string(count) +
             " times in the branches of an #If block; none of them was changed.");
    return true;
}

bool clsErrorHandler::PlanCommentOut(clsProc& proc, vbide::VBComponent* component,
                                     std::vector<long>& lines) {
    lines.clear();
    for (const ErrorStatement& st : proc.ErrorStatements()) {
        if (st.Kind == ErrorStatementKind::Other) continue;
        if (!st.Alone) {
            Warn(proc, component, st.Line,
                 "its \"On Error Resume Next\" or \"On Error Goto 0\" shares its line "
                 "with other code and cannot be commented out; the procedure was left "
                 "unchanged.");
            lines.clear();
            return false;
        }
        lines.push_back(st.Line);
    }
    return true;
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
        lines = EntryBlockLines(proc.Code->Parent()->Name(), proc.FormatedName(),
                                PushesCallStackEntry(proc),
                                Text(static_cast<std::size_t>(tabWidth_), ' '));
    });
    // One insertion of the whole block gives the same lines as one insertion
    // per line, at a fraction of the cost in a long module.
    bool done = trap([&] { proc.Code->InsertLines(n, JoinCrLf(lines)); });
    if (done) edits_.push_back({n, static_cast<long>(lines.size()), 0});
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
    long blockLines = 0;
    trap([&] {
        long nLines = 0;
        const Text h = ErrorHandler(proc, nLines);
        const Text s = SeparatorLine();
        block = JoinCrLf(
            {MarkerLine(Marker::BeginErrorHandler), s, h, s, MarkerLine(Marker::EndErrorHandler)});
        blockLines = nLines + 4;
    });
    bool done = trap([&] { proc.Code->InsertLines(n, block); });
    if (done) edits_.push_back({n, blockLines, 0});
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
    if (b >= 1 && e >= 1 && b < e && trap([&] { proc.Code->DeleteLines(b, e - b + 1); }))
        edits_.push_back({b, 0, e - b + 1});
}

bool clsErrorHandler::PlanRemoval(clsProc& proc, vbide::VBComponent* component) {
    removalNumbers_.clear();
    static constexpr Marker kOrder[4] = {Marker::BeginOnError, Marker::EndOnError,
                                         Marker::BeginErrorHandler, Marker::EndErrorHandler};
    const long p = proc.PrototypeLine();
    long at[4] = {0, 0, 0, 0};
    Text missing, twice;
    const auto list = [](Text& to, const Text& what) { to += (to.empty() ? "" : ", ") + what; };
    for (int k = 0; k < 4; ++k) {
        const Text key = MarkerSearchKey(kOrder[k]);
        long start = 1;
        if (!proc.Find(key, start, at[k], false)) {
            list(missing, key);
            continue;
        }
        long after = at[k] - p + 2, again = 0;
        if (proc.Find(key, after, again, false)) list(twice, key);
    }
    // Only complete blocks are removed: taking away one block of the pair,
    // or a block cut short, leaves code that does not compile (an On Error
    // that jumps to a label no longer there).
    const long shown = at[0] ? at[0] : at[1] ? at[1] : at[2] ? at[2] : at[3] ? at[3] : p;
    const Text unchanged = "; the procedure was left unchanged.";
    if (!missing.empty()) {
        Warn(proc, component, shown,
             "its error handling is damaged: the marker " + missing + " is missing" + unchanged);
        return false;
    }
    if (!twice.empty()) {
        Warn(proc, component, shown,
             "its error handling is damaged: the marker " + twice + " appears twice" + unchanged);
        return false;
    }
    if (!(at[0] < at[1] && at[1] < at[2] && at[2] < at[3])) {
        Warn(proc, component, shown,
             "its error handling is damaged: its markers are out of order" + unchanged);
        return false;
    }
    return PlanNumberRemoval(proc, component, at[1] + 1, at[2] - 1);
}

bool clsErrorHandler::AddCommentOut(clsProc& proc, bool add, const std::vector<long>& lines) {
    ErrorTrap trap(kModule, "Function AddCommentOut");
    if (add) {
        // The lines planned when the procedure qualified: each holds one
        // "On Error Resume Next" or "On Error Goto 0" and nothing else but
        // blanks and a comment. Rewriting in place moves no line.
        for (long f : lines) {
            if (trap.Left()) break;
            trap([&] {
                proc.Code->ReplaceLine(f, Text(kCommentOutPrefix) + proc.Code->Lines(f, 1));
            });
        }
        return !trap.Left();
    }
    // Search positions are relative to the header's first line: r means module
    // line PrototypeLine + r - 1.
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
            hit = proc.Find(Text(kCommentOutPrefix), start, f, false);
        });
        // Nothing at or after r: a later start finds nothing either.
        if (!hit) break;
        // Restores only what insertion wrote: a line that merely contains the
        // prefix somewhere else is left as it is.
        trap([&] {
            const Text line = proc.Code->Lines(f, 1);
            if (StartsWith(line, kCommentOutPrefix))
                proc.Code->ReplaceLine(f, line.substr(kCommentOutPrefix.size()));
        });
        r = f - p + 2; // go on after the line just handled
    }
    return !trap.Left();
}

namespace {

// What insertion's numbering test says of a line (its words read with tabs as
// blanks): whether it may carry a number, and whether it is a line label or
// number of the user's own.
struct LineShape {
    bool Numberable = false;
    bool OwnNumber = false; // the line starts with a line number
    bool CaseLine = false;  // the line starts with Case
    bool EndSelect = false; // the line starts with End Select
};

LineShape ShapeOf(clsParser& head, std::string_view text) {
    LineShape shape;
    head.SetDataBlankingTabs(text);
    const Text t1(head.NextToken());
    if (t1.empty()) return shape;
    shape.CaseLine = t1 == "Case";
    if (IsNumeric(t1)) {
        shape.OwnNumber = true;
        return shape;
    }
    const Text t2(head.NextToken());
    shape.EndSelect = t1 == "End" && t2 == "Select";
    if (t1 == "'" || shape.CaseLine || t1.front() == '#' || t2 == ":") return shape;
    if (head.NextToken() == ":") return shape;
    shape.Numberable = true;
    return shape;
}

// The number at the very start of `text` followed by a colon, as insertion
// writes it ("12:": no blank, no sign, no leading zero), and its length with
// the colon; 0 and 0 otherwise.
std::pair<long, std::size_t> LeadingNumber(std::string_view text) {
    std::size_t n = 0;
    long value = 0;
    while (n < text.size() && n < 9 && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    if (n == 0 || n >= text.size() || text[n] != ':' || text[0] == '0') return {0, 0};
    return {value, n + 1};
}

} // namespace

bool clsErrorHandler::AddLineNo(clsProc& proc, bool add) {
    ErrorTrap trap(kModule, "Function AddLineNo");
    if (!add) {
        // Strips what PlanRemoval found; each line keeps its place.
        for (const auto& [line, length] : removalNumbers_) {
            if (trap.Left()) break;
            trap([&, line = line, length = length] {
                proc.Code->ReplaceLine(line, proc.Code->Lines(line, 1).substr(length));
            });
        }
        return !trap.Left();
    }
    const long first = entryBlockEndLine_ + 1;
    const long last = handlerBlockStartLine_;
    clsParser head; // comments stay in the text; underscores stay inside words
    head.SetRemoveComments(false);

    // One pass reads the lines and their shapes; continuation lines are never
    // tested, numbered or stripped. The candidates' texts are kept one after
    // the other in one string.
    struct Candidate {
        long Line;
        std::size_t At, Size; // of its text in `texts`
        LineShape Shape;
    };
    std::vector<Candidate> lines;
    std::string texts;
    if (last >= first) {
        trap([&] {
            bool continued = false;
            vbide::Engine(*proc.Code)
                .ForEachLine(first, last - first + 1, [&](long i, std::string_view text) {
                    if (!continued) {
                        lines.push_back({i, texts.size(), text.size(), ShapeOf(head, text)});
                        texts.append(text);
                    }
                    continued = IsContinuedLine(text);
                });
        });
    }
    if (trap.Left()) return false;
    const auto codeOf = [&](const Candidate& c) {
        return std::string_view(texts).substr(c.At, c.Size);
    };

    // A procedure that numbers its own lines is not numbered again: its
    // numbers already serve Erl, and a number of ours could repeat one.
    for (const Candidate& c : lines)
        if (c.Shape.OwnNumber) return true;
    long next = 1;
    bool selectHead = false; // between "Select Case" and its first Case
    for (const Candidate& c : lines) {
        if (trap.Left()) break;
        // Nothing but comments may stand between Select Case and its
        // first Case, not even an End Select when every Case is gone.
        if (selectHead) {
            if (c.Shape.CaseLine || c.Shape.EndSelect) selectHead = false;
            continue;
        }
        if (c.Shape.Numberable) {
            // In the source style the number is the line's own in the
            // file as it was: rising and unique, as per procedure.
            const long number = options_.SourceLineNumbers ? SourceLineOf(c.Line) : next++;
            // Basic line numbers stay within 65529: a line further down
            // a file that long keeps its text without a number.
            if (number > 0 && number <= kLargestLineNumber)
                trap([&] { proc.Code->ReplaceLine(c.Line, NumberedLine(number, codeOf(c))); });
        }
        selectHead = IsSelectCaseLine(codeOf(c));
    }
    return !trap.Left();
}

bool clsErrorHandler::PlanNumberRemoval(clsProc& proc, vbide::VBComponent* component, long first,
                                        long last) {
    removalNumbers_.clear();
    clsParser head; // comments stay in the text; underscores stay inside words
    head.SetRemoveComments(false);
    struct Numbered {
        long Line;
        long Number;
        std::size_t Length; // of the number and its colon; 0 when not as insertion writes it
    };
    std::vector<Numbered> numbered;
    // The procedure's own jumps, anywhere in its body: generated code never
    // jumps to a number, so a number jumped to is the user's. A set, so that
    // many targets cost no more than many lines.
    std::unordered_set<std::string> targets;
    std::vector<std::string> found;
    const long b = proc.BeginLine(), e = proc.EndProcLine();
    bool continued = false;
    if (e - 1 > b) {
        vbide::Engine(*proc.Code).ForEachLine(b + 1, e - 1 - b, [&](long i, std::string_view text) {
            found.clear();
            AddJumpTargets(text, found);
            for (std::string& t : found)
                targets.insert(std::move(t));
            // Continuation lines are never numbered.
            if (!continued && i >= first && i <= last && ShapeOf(head, text).OwnNumber) {
                const std::pair<long, std::size_t> n = LeadingNumber(text);
                const bool asWritten =
                    n.second > 0 && ShapeOf(head, text.substr(n.second)).Numberable;
                numbered.push_back({i, n.first, asWritten ? n.second : 0});
            }
            continued = IsContinuedLine(text);
        });
    }
    if (numbered.empty()) return true;
    // Insertion numbers no procedure that has numbers of its own: numbers
    // that are not as it writes them, or that a jump reaches, are the user's
    // and stay.
    for (const Numbered& n : numbered)
        if (n.Length == 0 || targets.count(std::to_string(n.Number))) return true;
    // Either way of numbering, whatever LineNoStyle says now: 1, 2, 3 ...
    // down the procedure, or each line's own line in the file, which keeps
    // the distance between two numbered lines.
    bool perProcedure = true, perSource = true;
    for (std::size_t k = 0; k < numbered.size(); ++k) {
        perProcedure = perProcedure && numbered[k].Number == static_cast<long>(k) + 1;
        perSource = perSource &&
                    numbered[k].Number - numbered[k].Line == numbered[0].Number - numbered[0].Line;
    }
    if (!perProcedure && !perSource) {
        Warn(proc, component, numbered[0].Line,
             "its line numbers follow neither way the add-in numbers lines (1, 2, 3 ... or "
             "the lines of the file), so they cannot be told from numbers of the user's own; "
             "the procedure was left unchanged.");
        return false;
    }
    for (const Numbered& n : numbered)
        removalNumbers_.emplace_back(n.Line, n.Length);
    return true;
}

std::unique_ptr<CodeGeneratorEvents> clsErrorHandler::ForComponent() {
    auto part = std::make_unique<clsErrorHandler>();
    part->options_ = options_;
    part->tabWidth_ = tabWidth_;
    part->supportFormUnusable_ = supportFormUnusable_;
    part->callStackGuard_ = callStackGuard_;
    return part;
}

void clsErrorHandler::Join(CodeGeneratorEvents& part) {
    auto& done = static_cast<clsErrorHandler&>(part);
    proceduresChanged_ += done.proceduresChanged_;
    namesChanged_ += done.namesChanged_;
    warnings_.insert(warnings_.end(), std::make_move_iterator(done.warnings_.begin()),
                     std::make_move_iterator(done.warnings_.end()));
}

void clsErrorHandler::OnDone(bool& EntireProject, bool& Add) {
    // Whatever the walk was (one procedure or all, on one thread or many,
    // cancelled or not), changed code calls the support form: the project
    // gets it, before any build; a run that changed nothing adds nothing.
    if (Add && proceduresChanged_ > 0 && (supportFormMissing_ || guardClassMissing_)) {
        ErrorTrap trap(kModule, "Sub Out_OnDone");
        if (std::exchange(supportFormMissing_, false)) trap([&] { AddSupportClass(); });
        if (std::exchange(guardClassMissing_, false) && !supportFormUnusable_)
            trap([&] { AddGuardClass(); });
    }
    // The error mode the option gives this project, in its copy of the form
    // (by the inserter itself: a part of a parallel walk has no driver).
    if (Add && !supportFormUnusable_ && Out) SetErrorMode();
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
        buildFailed_ = true;
        buildError_ = CurrentError(std::current_exception()).Description;
        MsgBox(LoadResString(20502), vbCritical, App().Title);
    }
}

} // namespace tnwk
