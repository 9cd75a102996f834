// The support form, the add-in's own copy: the call stack, the argument and
// variable dumps, the error report, the error log and the Run-Time Error dialog.
//
// One instance per program (SupportForm()), used on the single user-interface
// thread. The dialog itself is a ReportPresenter: the terminal's by default,
// the desktop program installs its own.
#pragma once

#include "shell/runtime/Collection.h"
#include "shell/runtime/ErrorTrap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tnwk {

class frmErrMn;

// Shows the report modally and returns when the dialog is closed.
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // Shows `text` and returns the index of the button that closed the dialog:
    // 0 Abort, 1 Retry, 2 Ignore. The closing box and Escape return 0, so that
    // closing the window answers like Abort. Copy (index 3) keeps the dialog
    // open: the presenter calls form.cmdCommands_Click(3) for it.
    virtual int ShowModal(frmErrMn& form, const Text& text) = 0;
    // A report built while the dialog is showing replaces the text it shows.
    virtual void Update(const Text& text) { (void)text; }
};

// ShowModal's answer for what a message box with Abort, Retry and Ignore
// returned (vbAbort, vbRetry, vbIgnore); anything else answers like Abort.
int ReportAnswerOf(long messageBoxResult);

// Prints the report to standard error and asks "Abort, Retry or Ignore"
// through the message box of Ui(); without a terminal that answers Abort.
class TerminalReportPresenter : public ReportPresenter {
public:
    int ShowModal(frmErrMn& form, const Text& text) override;
    void Update(const Text& text) override;
};

// A call stack entry held for as long as the work it names runs: the
// constructor pushes it, the destructor cuts the stack back to the depth it
// had before, whichever way the scope is left (an error report answered
// Ignore or Retry included), so that a missed removal never shifts the
// entries of the callers.
class CallStackEntry {
public:
    CallStackEntry(frmErrMn& form, const Text& entry);
    ~CallStackEntry();
    CallStackEntry(const CallStackEntry&) = delete;
    CallStackEntry& operator=(const CallStackEntry&) = delete;

private:
    frmErrMn& form_;
    long depth_;
};

class frmErrMn : public ErrorReporter {
public:
    frmErrMn() = default;
    frmErrMn(const frmErrMn&) = delete;
    frmErrMn& operator=(const frmErrMn&) = delete;

    // The add-in's traps report through DysplayMessage.
    int ReportError(const char* moduleName, const char* title) override {
        return DysplayMessage(moduleName, title);
    }

    // The recording members, called by name from generated code.
    void AddCall(const Text& entry);
    void RemoveLastCall();
    // Cuts the call stack back to `depth` entries (CallStackEntry's end).
    void LeaveCall(long depth);
    void AddArgumentsNames(std::vector<Variant> names);
    void AddArgumentsValues(std::vector<Variant> values);
    void AddVariablesNames(std::vector<Variant> names);
    void AddVariablesValues(std::vector<Variant> values);

    // Builds the report from Err() and the recorded lists, appends it to the
    // error log, shows it, empties the four lists (the call stack stays: its
    // procedures are still running), and returns
    // the answer: 3, 4 or 5, or the stored answer when the dialog is already
    // showing. Errors inside go to the caller (the lists must match, every
    // name must have a text form).
    std::int16_t DysplayMessage(const Text& moduleName, const Text& procTitle);
    // Does nothing in the add-in's copy.
    void ExitProgram() {}

    // The dialog's buttons: 0..2 store the answers 3..5 (the caller closes the
    // dialog); 3 puts the report text on the clipboard.
    void cmdCommands_Click(int index);

    // The recorded state; lists nobody filled read as empty.
    const Collection& ArgumentsNames() const { return Read(argNames_); }
    const Collection& ArgumentsValues() const { return Read(argValues_); }
    const Collection& VariablesNames() const { return Read(varNames_); }
    const Collection& VariablesValues() const { return Read(varValues_); }
    const Collection& CallStack() const { return Read(callStack_); }
    std::int16_t Answer() const { return answer_; }
    const Text& OutputText() const { return txtOutput_; }
    bool Visible() const { return visible_; }

    void SetPresenter(std::shared_ptr<ReportPresenter> p) { presenter_ = std::move(p); }
    const std::shared_ptr<ReportPresenter>& Presenter() const { return presenter_; }
    // The clock of the report's "On" line; Now() unless a test sets one.
    void SetClock(std::function<Variant()> clock) { clock_ = std::move(clock); }

    // The report's lines (without logging or showing), for the tests and the dialog.
    std::vector<Text> BuildReport(const Text& moduleName, const Text& procTitle) const;
    // The error log of this program: App().Path, "/", App().EXEName,
    // ".ErrorLog.txt"; or the one LogInStateFolder chose.
    static Text ErrorLogPath();
    // For the add-in's own front ends, whose folder may be a source tree or a
    // read-only share: the log goes to the user's state folder instead
    // (platform::StateFolder(), made on first use, the owner's alone), as
    // "<EXEName>.ErrorLog.txt", and is turned over to "<file>.1" when it
    // would grow past a megabyte.
    static void LogInStateFolder();
    // Lines joined by carriage return and line feed, none after the last.
    static Text JoinLines(const std::vector<Text>& lines);

    // Appends at most one line: 12 blanks, the name and the value's text form
    // (arrays as "() = (" elements ")"; the missing marker as ": Missing").
    // Never raises; a value without a text form adds nothing. A null value
    // stands for an absent one and reads as missing. Bounded: an array shows
    // its first kMaxDumpElements elements, a text its first kMaxDumpChars
    // characters, each followed by "... (K more)"; control characters are
    // escaped (EscapeLogText), so that every value stays on its line.
    static constexpr long kMaxDumpElements = 50;
    static constexpr std::size_t kMaxDumpChars = 500;
    static void DumpValue(std::vector<Text>& lines, const Text& name, const Variant* value);
    // Removes every item, last first; does nothing without a list.
    static void EmptyCollection(std::unique_ptr<Collection>& list);

private:
    static const Collection& Read(const std::unique_ptr<Collection>& list);
    static void Replace(std::unique_ptr<Collection>& list, std::vector<Variant>&& values);
    void WriteErrorLog(const Text& text);
    void AppendDumps(std::vector<Text>& lines, const std::unique_ptr<Collection>& names,
                     const std::unique_ptr<Collection>& values, const char* heading) const;

    std::unique_ptr<Collection> argNames_, argValues_, varNames_, varValues_;
    std::int16_t answer_ = 0;
    std::unique_ptr<Collection> callStack_;
    Text txtOutput_;
    bool visible_ = false;
    std::shared_ptr<ReportPresenter> presenter_ = std::make_shared<TerminalReportPresenter>();
    std::function<Variant()> clock_;
};

// The instance of this process, created on first use; the default error
// reporter of every program that has the support form (a command reports
// through the form of its context instead).
frmErrMn& SupportForm();

} // namespace tnwk
