// A report dialog for tests: records each report it shows and answers from a
// queue of button indexes (Abort, index 0, when the queue is empty).
#pragma once

#include "support_form/frmErrMn.h"

#include <deque>
#include <functional>
#include <vector>

namespace tnwk {

class ScriptedReportPresenter : public ReportPresenter {
public:
    std::deque<int> Buttons;          // 0 Abort, 1 Retry, 2 Ignore, 3 Copy (then the next one)
    std::vector<Text> Shown;          // the texts of the modal displays, in order
    std::vector<Text> Updates;        // texts of reports made while a display was open
    std::function<void()> WhileShown; // runs inside each modal display (a nested event)

    int ShowModal(frmErrMn& form, const Text& text) override {
        Shown.push_back(text);
        if (WhileShown) WhileShown();
        for (;;) {
            const int button = Buttons.empty() ? 0 : Buttons.front();
            if (!Buttons.empty()) Buttons.pop_front();
            if (button != 3) return button;
            form.cmdCommands_Click(3); // Copy keeps the dialog open
        }
    }
    void Update(const Text& text) override { Updates.push_back(text); }
};

} // namespace tnwk
