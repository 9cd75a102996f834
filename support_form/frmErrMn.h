// The support form, the add-in's own copy: the call stack, the argument and
// variable dumps, the error report, the error log and the Run-Time Error dialog.
#pragma once

#include "shell/runtime/Collection.h"

#include <memory>
#include <vector>

namespace tnwk {

// Shows the report modally and returns when a button closed it. The terminal,
// the tests and the desktop program each supply one.
class ReportPresenter {
public:
    virtual ~ReportPresenter() = default;
    // Shows text; returns the index of the button that closed the dialog
    // (0 Abort, 1 Retry, 2 Ignore) or -1 for the closing box. The presenter
    // handles Copy (index 3) itself through CopyReport.
    virtual int ShowModal(class frmErrMn& form, const Text& text) = 0;
};

class frmErrMn {
public:
    // The recording members, called by name from generated code.
    void AddCall(const Text& entry);
    void RemoveLastCall();
    void AddArgumentsNames(std::vector<Variant> names);
    void AddArgumentsValues(std::vector<Variant> values);
    void AddVariablesNames(std::vector<Variant> names);
    void AddVariablesValues(std::vector<Variant> values);

    // Builds, logs and shows the report; returns the answer (3, 4, 5, or the
    // stored answer).
    std::int16_t DysplayMessage(const Text& moduleName, const Text& procTitle);
    // Does nothing in the add-in's copy.
    void ExitProgram() {}

    // The dialog's buttons: 0..2 store 3..5 and close; 3 copies the report.
    void cmdCommands_Click(int index);

    const Collection& CallStack() const;
    std::int16_t Answer() const { return answer_; }
    const Text& OutputText() const { return txtOutput_; }
    bool Visible() const { return visible_; }

    void SetPresenter(std::shared_ptr<ReportPresenter> p) { presenter_ = std::move(p); }

    // The report's lines (without logging or showing), for the tests and the dialog.
    std::vector<Text> BuildReport(const Text& moduleName, const Text& procTitle);

private:
    void WriteErrorLog(const Text& text);
    static void DumpValue(std::vector<Text>& lines, const Text& name, const Variant* value);
    static void EmptyCollection(std::unique_ptr<Collection>& list);

    std::unique_ptr<Collection> argNames_, argValues_, varNames_, varValues_;
    std::int16_t answer_ = 0;
    std::unique_ptr<Collection> callStack_;
    Text txtOutput_;
    bool visible_ = false;
    std::shared_ptr<ReportPresenter> presenter_;
};

// The one instance of this process, created on first use.
frmErrMn& SupportForm();

} // namespace tnwk
