// The main tool window: the command toolbar on the left, and on the right a
// panel with the progress bar and Cancel that shows only while a task runs.
// Every command of the add-in starts here, and the window is the progress
// display of every run.
#pragma once

#include "controls/ctlProgress.h"
#include "forms/CommonControls.h"
#include "forms/Form.h"
#include "generator/Engine.h"
#include "generator/ProgressDisplay.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class frmOptions;
struct AddInObjects;

class docMain : public forms::UserDocument,
                public vbide::UserDocument,
                public ProgressDisplay,
                public Object,
                public std::enable_shared_from_this<docMain> {
public:
    docMain();
    ~docMain() override;
    Text TypeName() const override { return "docMain"; }

    // The progress display.
    void Progressing(bool& bOn) override;
    void SetText(std::int16_t Index, const Variant& value) override; // Property Let Text
    void SetMax(long value) override;                                // Property Let Max
    void Step() override;

    // The objects of the connection that made the window: its commands run
    // in that environment. The connection owns them; the window only looks.
    void JoinConnection(std::weak_ptr<AddInObjects> objects) { objects_ = std::move(objects); }

    // The "ShowProgress" option as the last Progressing read it.
    bool ShowProgress() const { return m_ShowProgress; }

    // The key of the toolbar command clicked last, and how many toolbar
    // commands any main window of the process has started: a front end tells
    // from them which command the inserter's results are about.
    const Text& LastCommand() const { return m_LastCommand; }
    static unsigned long CommandsStarted();
    // What the toolbar command clicked last did (empty for one that is no
    // generation command).
    const CommandReport& LastReport() const { return lastReport_; }

    // Events of the window and its controls.
    void UserDocument_Initialize() override;
    void UserDocument_Hide() override;
    void UserDocument_KeyDown(int& keyCode, int shift) override;
    void UserDocument_Resize() override;
    void picBase_Resize();
    void tbrMain_ButtonClick(forms::ToolbarButton& Button);
    void cmdCancel_Click();

    forms::Toolbar& tbrMain;
    forms::PictureBox& picBase;
    ctlProgress& pbrMain;
    forms::CommandButton& cmdCancel;
    forms::ImageList& imlMain;

private:
    bool m_ShowProgress = false;
    Text m_LastCommand;
    CommandReport lastReport_;
    // The Options dialog keeps the boxes as the user left them while the
    // add-in is loaded.
    std::unique_ptr<frmOptions> options_;
    std::weak_ptr<AddInObjects> objects_;
};

} // namespace tnwk
