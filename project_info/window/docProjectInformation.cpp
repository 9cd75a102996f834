/*
 * Implements the Project Information tool window. The constructor builds a toolbar with one
 * Refresh button and a two-column list, and routes the statistics object's callbacks back into the
 * window. A count runs through Refresh only after CountIn has supplied the environment and the
 * progress display. If the document's properties are read before that, countWaits_ defers the
 * count until CountIn arrives. While counting, stats_ calls EnableButtons and UpdateList to show
 * values. When it finishes it calls Done, which re-enables Refresh and raises OnDone.
 */
#include "project_info/window/docProjectInformation.h"

#include "generator/Engine.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"
#include "util/window/WindowHelpers.h"

#include <cmath>
#include <string>

namespace tnwk {

namespace {
constexpr const char* kModule = "docProjectInformation";
} // namespace

// These are starting positions and sizes only; UserDocument_Resize later places the list below the
// toolbar and stretches it to fill the window.
docProjectInformation::docProjectInformation()
    : tbrMain(Add<forms::Toolbar>("tbrMain", nullptr, 0, 0, 4455, 420)),
      lvwMain(Add<forms::ListView>("lvwMain", nullptr, 120, 720, 3735, 1335)),
      imlMain(Add<forms::ImageList>("imlMain")) {
    Move(0, 0, 4455, 2985);
    SetTag("1302");
    forms::ToolbarButton& refresh = tbrMain.AddButton("Refresh");
    refresh.SetTag("20017");
    imlMain.Add("Refresh", forms::Picture{"Refresh"});
    tbrMain.ButtonClick = [this](forms::ToolbarButton& b) { tbrMain_ButtonClick(b); };
    // The counting reports through the window.
    stats_.EnableButtons = [this](bool on) { EnableButtons(on); };
    // The lambdas capture this, so they are only valid while the window lives; stats_ is a member
    // and is destroyed with the window.
    stats_.UpdateList = [this] { UpdateList(); };
    stats_.Done = [this] { Out_OnDone(); };
}

docProjectInformation::~docProjectInformation() = default;

// Each step sits in its own trap call. The row labels added here fix the item order that
// UpdateList later fills by position.
void docProjectInformation::UserDocument_Initialize() {
    ErrorTrap trap(kModule, "Sub UserDocument_Initialize");
    trap([&] {
        forms::StdFont font = Font();
        font.Name = LoadResString(20);
        // The size comes from a resource string, which is parsed and rounded; for example "8.5"
        // becomes 9.
        font.Size = std::round(Val(LoadResString(21)));
        SetFont(font);
    });
    trap([&] {
        const forms::StdFont font = Font();
        for (forms::Control* c : Controls())
            LoadControlTexts(*c, &font, true);
    });
    trap([&] {
        lvwMain.ClearColumns();
        lvwMain.AddColumn(LoadResString(20009), 2400, forms::vbLeftJustify);
        lvwMain.AddColumn(LoadResString(20010), 1200, forms::vbRightJustify);
    });
    trap([&] {
        lvwMain.ClearItems();
        // Items are created in the order of stats_.Rows(), and UpdateList relies on that: list
        // item i shows row i-1.
        for (const ProjectStatistics::Row& row : stats_.Rows())
            lvwMain.AddItem(LoadResString(row.LabelId));
    });
    trap([&] {
        tbrMain.SetImageList(&imlMain);
        // Toolbar buttons are numbered from 1. A button with a key takes the image of the same key
        // from imlMain, so "Refresh" shows the "Refresh" picture.
        for (long i = 1; i <= tbrMain.ButtonCount(); ++i) {
            forms::ToolbarButton& b = tbrMain.Button(i);
            if (!b.Key().empty()) b.SetImage(b.Key());
        }
    });
    trap([&] { TBMakeFlat(tbrMain, false); });
    // Lays out the list once at start, before any resize event arrives.
    trap([&] { UserDocument_Resize(); });
}

// If ReadProperties asked for a count before this call, that count runs now. The flag is cleared
// first, so it runs only once.
void docProjectInformation::CountIn(std::shared_ptr<vbide::VBE> environment,
                                    std::weak_ptr<ProgressDisplay> progress) {
    environment_ = std::move(environment);
    progress_ = std::move(progress);
    handedIn_ = true;
    if (countWaits_) {
        countWaits_ = false;
        Refresh();
    }
}

void docProjectInformation::Refresh() {
    ErrorTrap trap(kModule, "Sub Refresh");
    // The count runs with the main window as its progress display; without
    // one it does not start (the driver would call a display that is none).
    trap([&] {
        // The display is held weakly. Ref raises when it is gone, so the count does not start
        // without one.
        const std::shared_ptr<ProgressDisplay> progress = progress_.lock();
        Ref(progress);
        CommandContext context(environment_);
        context.ReportThrough(SupportForm());
        context.Progress = progress;
        stats_.Refresh(context);
    });
}

// The list is updated before the button changes, so the values shown are current when Refresh
// becomes clickable again.
void docProjectInformation::EnableButtons(bool& bEnable) {
    ErrorTrap trap(kModule, "Sub EnableButtons");
    trap([&] { UpdateList(); });
    trap([&] { tbrMain.Button("Refresh").SetEnabled(bEnable); });
}

void docProjectInformation::UpdateList() {
    ErrorTrap trap(kModule, "Sub UpdateList");
    trap([&] {
        // Rows is 0-based while list items are 1-based, hence the i - 1; only column 1 (the value)
        // is rewritten, and the labels stay.
        const auto rows = stats_.Rows(); // recomputes the unprotected count
        for (long i = 1; i <= static_cast<long>(rows.size()); ++i)
            lvwMain.Item(i).SetSubItem(1, std::to_string(rows[static_cast<size_t>(i - 1)].Value));
    });
}

// Called through stats_.Done at the end of a count: it re-enables Refresh first, then notifies the
// OnDone subscriber.
void docProjectInformation::Out_OnDone() {
    ErrorTrap trap(kModule, "Sub Out_OnDone");
    trap([&] {
        bool enable = true;
        EnableButtons(enable);
    });
    trap([&] {
        if (OnDone) OnDone();
    });
}

void docProjectInformation::tbrMain_ButtonClick(forms::ToolbarButton& Button) {
    ErrorTrap trap(kModule, "Sub tbrMain_ButtonClick");
    trap([&] {
        if (Button.Key() == "Refresh") Refresh();
    });
}

// The bag itself is unused; reading properties only triggers the count, or marks it as waiting
// when CountIn has not come yet.
void docProjectInformation::UserDocument_ReadProperties(forms::PropertyBag&) {
    ErrorTrap trap(kModule, "Sub UserDocument_ReadProperties");
    trap([&] {
        if (handedIn_)
            Refresh();
        else
            countWaits_ = true;
    });
}

void docProjectInformation::UserDocument_KeyDown(int& keyCode, int shift) {
    ErrorTrap trap(kModule, "Sub UserDocument_KeyDown");
    // The test shows that Alt+V reaches the environment's View menu and that keyCode ends up
    // zeroed.
    trap([&] { ForwardAltKey(*this, keyCode, shift); });
}

void docProjectInformation::UserDocument_Resize() {
    // Each step is trapped separately, so a failing step does not keep the others from running.
    QuietTrap quiet;
    quiet([&] { lvwMain.SetLeft(0); });
    quiet([&] { lvwMain.SetTop(tbrMain.Height()); });
    quiet([&] { lvwMain.SetWidth(ScaleWidth()); });
    // The list fills the rest of the height; for example, a toolbar 420 high in a scale height of
    // 4000 leaves 3580.
    quiet([&] { lvwMain.SetHeight(ScaleHeight() - lvwMain.Top()); });
}

} // namespace tnwk
