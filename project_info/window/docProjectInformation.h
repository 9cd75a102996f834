// The Project Information tool window: nine counts about the active project
// in a two-column list (lines, procedures, local variables; blank, comment
// and code lines; procedures with the add-in's handler, with one of the
// user's own, and unprotected). A count runs a generation driver of the
// window's own over the entire project, with the main tool window as its
// progress display (and its Cancel).
#pragma once

#include "forms/CommonControls.h"
#include "forms/Form.h"
#include "project_info/ProjectStatistics.h"
#include "shell/vbide/VBIDE.h"

#include <functional>

namespace tnwk {

class docProjectInformation : public forms::UserDocument,
                              public vbide::UserDocument,
                              public Object {
public:
    docProjectInformation();
    ~docProjectInformation() override;
    Text TypeName() const override { return "docProjectInformation"; }

    // What a count goes through: the environment whose active project it
    // counts, and the display that shows its progress (the main window's),
    // handed in by whoever creates the window, right after creating it: the
    // count its first reading of its properties asks for waits until then.
    // Without a display a count does not start (it would drive a display
    // that is none): error 91. Handing in none lets go of both.
    void CountIn(std::shared_ptr<vbide::VBE> environment, std::weak_ptr<ProgressDisplay> progress);
    // Zeroes the counters and counts the active project again.
    void Refresh();
    // Shows the current counters, then enables or disables "Refresh".
    void EnableButtons(bool& bEnable);
    // Raised when a count has finished.
    std::function<void()> OnDone;

    // The counters and the driver of the latest count.
    ProjectStatistics& Statistics() { return stats_; }

    // Events of the window and its controls.
    void UserDocument_Initialize() override;
    void UserDocument_ReadProperties(forms::PropertyBag& bag) override;
    void UserDocument_KeyDown(int& keyCode, int shift) override;
    void UserDocument_Resize() override;
    void tbrMain_ButtonClick(forms::ToolbarButton& Button);

    forms::Toolbar& tbrMain;
    forms::ListView& lvwMain;
    forms::ImageList& imlMain;

private:
    void UpdateList();
    void Out_OnDone();

    ProjectStatistics stats_;
    std::shared_ptr<vbide::VBE> environment_;
    std::weak_ptr<ProgressDisplay> progress_;
    // Whether CountIn came, and whether a count waits for it.
    bool handedIn_ = false;
    bool countWaits_ = false;
};

} // namespace tnwk
