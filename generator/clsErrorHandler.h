// The error-handler inserter and remover.
//
// It holds a generation driver (Out) and answers its events: at Start it
// checks the support form an insertion needs; for each procedure kind it
// decides whether the kind qualifies and then comments out or restores the
// existing error statements, inserts or removes the entry block and the
// handler block, and adds or strips line numbers; at OnDone it adds the
// support form when a procedure changed, and may build the project. Each
// command has one of its own (generator/Engine.h), which calls Initialize
// first: a fresh driver, and the options read.
//
// Within one procedure kind the edits go top down, so that every recorded
// position stays valid: comment-out rewrites lines in place; the entry block
// goes in after the header (the End line moves down, and is read afterwards);
// the handler block goes in before the End line; numbering rewrites lines in
// place between the two blocks. Removal first plans: the four markers must
// frame two whole blocks and the numbers between them must be the add-in's;
// then it strips the numbers and restores commented-out lines in place, and
// deletes the entry block, then the handler block found by its markers.
#pragma once

#include "generator/CodeBlocks.h"
#include "generator/GenerationOptions.h"
#include "generator/clsCodeGenerator.h"

#include <functional>
#include <memory>
#include <vector>

namespace tnwk {

class ErrorTrap;
class frmErrMn;

// The options a command reads at its start; a value that cannot be read is
// reported and keeps its default.
GenerationOptions ReadGenerationOptions();

// A procedure the inserter left alone (or could only partly handle), and why.
struct GenerationWarning {
    Text Component;    // the component's name
    Text Procedure;    // its display name, such as "Sub Main" or "Property Get Value"
    long Line = 0;     // the line of the code module the warning points at (1-based)
    Text File;         // the component's file; "" when it has none
    long FileLine = 0; // Line as an editor numbers the file
    Text Detail;       // Component.Member, the procedure, why
    Text Message;      // the whole text: file and line, then Detail
};

class clsErrorHandler : public CodeGeneratorEvents {
public:
    clsErrorHandler(); // Class_Initialize
    ~clsErrorHandler() override;
    clsErrorHandler(const clsErrorHandler&) = delete;
    clsErrorHandler& operator=(const clsErrorHandler&) = delete;

    // The driver of the current command; replaced by Initialize.
    std::shared_ptr<clsCodeGenerator> Out;

    // A new driver over `environment`, recording what it works on in the call
    // stack of `form` (none: nowhere), and the options read afresh from the
    // settings store.
    void Initialize(std::shared_ptr<vbide::VBE> environment, frmErrMn* form);

    // The handler text H of the procedure's current kind, CR LF-joined with
    // no line end after the last line; nLines receives its number of lines.
    Text ErrorHandler(clsProc& Proc, long& nLines);

    // True when the active project has the support form; with OpenIt its
    // designer window is shown (or, without the form, a beep sounds).
    bool ThereIsSupportClass(bool OpenIt);

    const GenerationOptions& Options() const { return options_; }
    // For this command only (until the next Initialize): how lines are
    // numbered, whatever LineNoStyle says (the command line's --line-numbers).
    void SetSourceLineNumbers(bool on) { options_.SourceLineNumbers = on; }

    // How OnDone builds the project when the options ask for it; none means
    // MakeCompiledFile of the active project. A front end that writes the
    // result elsewhere (or not at all) puts its own here. An error it raises
    // is shown as "Could not compile automatically.".
    std::function<void()> BuildProject;

    // What the current command did: procedure kinds that received or lost
    // the blocks, and the procedures left alone (or partly handled) because
    // their source could not be handled safely.
    long ProceduresChanged() const { return proceduresChanged_; }
    // The same with a property's accessors counted once, as the statistics
    // count procedures.
    long ProcedureNamesChanged() const { return namesChanged_; }
    const std::vector<GenerationWarning>& Warnings() const { return warnings_; }
    // Whether the build that OnDone ran failed, and the build's own account
    // of why (its error description: the command and its exit status).
    bool BuildFailed() const { return buildFailed_; }
    const Text& BuildError() const { return buildError_; }

    // Driver events.
    void Start(bool& Add, bool& EntireProject) override;
    void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component, clsProc& Proc,
                            bool& Add) override;
    void OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component, bool& Add) override;
    void OnDone(bool& EntireProject, bool& Add) override;
    // A part for one component of a parallel walk: the options of this one,
    // and counts and warnings of its own, which Join adds to these.
    std::unique_ptr<CodeGeneratorEvents> ForComponent() override;
    void Join(CodeGeneratorEvents& part) override;

private:
    void AddSupportClass();
    // Adds the call stack's class clsErrMnCall from its template.
    void AddGuardClass();
    // Checks the template at `path` and adds it to the active project under
    // `name`, its windows closed.
    void AddFromTemplate(const Text& path, std::string_view name, bool hasDesigner);
    // Writes the error mode the option gives the project into its support form.
    void SetErrorMode();
    // Sets guardClassMissing_ (after checking the class's template), or
    // raises an error when a component that is no class module has its name.
    void CheckGuardClass();
    // The project's support form has EnterCall and the error mode's constant.
    bool SupportFormIsCurrent();
    // The entry block of this procedure pushes a call-stack entry.
    bool PushesCallStackEntry(clsProc& proc) const;
    // True (with a warning) when the procedure's text holds the entry
    // block's variable name, which would then be declared twice.
    bool UsesGuardVariable(clsProc& proc, vbide::VBComponent* component);
    bool Qualifies(clsProc& proc, bool add) const;
    // False when the procedure's lines cannot be told apart (no End line
    // found, or a header that never ends); a warning then names it.
    bool HasSoundLines(clsProc& proc, vbide::VBComponent* component);
    // Records a warning about the procedure at the given module line.
    void Warn(clsProc& proc, vbide::VBComponent* component, long line, const Text& why);
    // Each returns true when every step of it ran.
    bool AddErrorHandlerInsertLocationA(clsProc& proc, bool add);
    bool AddErrorHandlerInsertLocationB(clsProc& proc, bool add);
    // Insertion comments out the planned lines; removal restores every line
    // that begins with the comment-out prefix.
    bool AddCommentOut(clsProc& proc, bool add, const std::vector<long>& lines);
    // The body lines whose "On Error Resume Next" / "On Error Goto 0" is to
    // be commented out. False (with a warning) when one of them shares its
    // line with other code: the procedure is then left alone.
    bool PlanCommentOut(clsProc& proc, vbide::VBComponent* component, std::vector<long>& lines);
    // True (with a warning) when the procedure's kind is written more than
    // once, in the branches of an #If block.
    bool HasVariants(clsProc& proc, vbide::VBComponent* component);
    // Raises an error naming the component when the support form's name is
    // taken by a component that is not a form.
    // Reads the support form's template and raises an error naming it unless
    // it is that form; supportFormUnusable_ stays set after a failure.
    void CheckTemplate(const Text& path);
    void CheckSupportClassIsForm();
    // Insertion numbers the body between the blocks just inserted; removal
    // strips the numbers PlanRemoval found.
    bool AddLineNo(clsProc& proc, bool add);
    // Removal of one procedure kind, worked out before anything changes:
    // false (with a warning) when the four markers do not frame two whole
    // blocks, or when numbers between them look like the add-in's but follow
    // neither way it numbers; the procedure is then left unchanged.
    bool PlanRemoval(clsProc& proc, vbide::VBComponent* component);
    bool PlanNumberRemoval(clsProc& proc, vbide::VBComponent* component, long first, long last);
    // Deletes the lines from the begin marker to the end marker, both found
    // by their search keys; nothing when either is missing or out of order.
    void RemoveBlock(clsProc& proc, Marker begin, Marker end, ErrorTrap& trap);

    bool supportComponent_ = false;
    GenerationOptions options_;
    long entryBlockEndLine_ = 0;
    long handlerBlockStartLine_ = 0;
    long tabWidth_ = 0;

    // Each code line's file line when the walk reached the component (the
    // file as it is on disk), and the blocks inserted or deleted since. The
    // source style numbers by them, and warnings name the line the user has.
    struct LineEdit {
        long Line;     // where the edit began
        long Inserted; // lines added there
        long Deleted;  // lines taken away there
    };
    // The code line `line` of now had before this run's edits of the
    // component; 0 for a line the run added.
    long LineBeforeEdits(long line) const;
    long SourceLineOf(long line) const;
    const vbide::CodeModule* walkedModule_ = nullptr;
    std::vector<long> fileLines_;
    std::vector<LineEdit> edits_;
    bool supportFormUnusable_ = false;
    // Start found no support form; OnDone adds it when a procedure changed.
    bool supportFormMissing_ = false;
    // Start found no call-stack class; OnDone adds it when a procedure changed.
    bool guardClassMissing_ = false;
    // The project's support form can give call-stack entries (EnterCall).
    bool callStackGuard_ = true;
    // The numbered lines removal strips, and the length of each number.
    std::vector<std::pair<long, std::size_t>> removalNumbers_;
    // FileLinesOfCode of the module a warning was last made in, and its
    // version, for a warning outside the walked component.
    std::vector<long> fileLinesNow_;
    unsigned long long fileLinesVersion_ = 0;
    bool buildFailed_ = false;
    Text buildError_;
    long proceduresChanged_ = 0;
    long namesChanged_ = 0;
    std::vector<GenerationWarning> warnings_;
};

} // namespace tnwk
