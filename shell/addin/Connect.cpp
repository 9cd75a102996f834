/*
 * Connects the add-in to the environment. OnConnection adds a View-menu item and a
 * Standard-toolbar button, both of which toggle the main window. It creates the main and Project
 * Information tool windows into a fresh AddInObjects. OnDisconnection saves both windows'
 * visibility, removes the menu item and button, and lets the Project Information window release
 * the environment. The click handlers hold Connect only weakly, and UpdateUI keeps the menu
 * caption and button tip matching the main window's visibility.
 */
#include "shell/addin/Connect.h"

#include "project_info/window/docProjectInformation.h"
#include "shell/addin/ResPicture.h"
#include "shell/addin/docMain.h"
#include "shell/addin/modMaIN.h"
#include "shell/runtime/App.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/Settings.h"
#include "shell/runtime/StringTable.h"
#include "util/modUtil.h"

namespace tnwk {

namespace {

constexpr const char* kModule = "Connect";
constexpr const char* kSection = "Settings";

// A stored visibility counts only when it is exactly "1".
bool StoredVisible(const char* key, const char* defaultValue) {
    return GetSetting(App().Title, kSection, key, defaultValue) == "1";
}

} // namespace

void Connect::OnConnection(std::shared_ptr<vbide::VBE> VBInst, vbide::vbext_ConnectMode,
                           std::shared_ptr<vbide::AddIn>, vbide::CustomArray&) {
    ErrorTrap trap(kModule, "Sub IDTExtensibility_OnConnection");
    // The click handlers capture this weak pointer, so they do not keep Connect alive and do
    // nothing once it is gone.
    std::weak_ptr<Connect> self = weak_from_this();
    // A new connection starts from nothing of an earlier one.
    objects_ = std::make_shared<AddInObjects>();
    AddInObjects& objects = *objects_;
    trap([&] { objects.VBInstance = VBInst; });

    // Each Ref raises when its object is missing, which ends this step before a control is added.
    trap([&] { m_MenuItem = Ref(Ref(Ref(VBInst).CommandBars()).Item("View")).Controls()->Add(1); });
    trap([&] {
        m_MenuShowHideHandler = Ref(VBInst->Events()).CommandBarEvents(m_MenuItem);
        m_MenuShowHideHandler->SetClickHandler([self](auto& control, bool& handled, bool& cancel) {
            if (auto c = self.lock()) c->m_MenuShowHideHandler_Click(control, handled, cancel);
        });
    });
    trap([&] {
        m_ToolbarButton = Ref(Ref(VBInst->CommandBars()).Item("Standard")).Controls()->Add(1);
    });
    trap([&] {
        m_ButtonShowHideHandler = Ref(VBInst->Events()).CommandBarEvents(m_ToolbarButton);
        m_ButtonShowHideHandler->SetClickHandler(
            [self](auto& control, bool& handled, bool& cancel) {
                if (auto c = self.lock())
                    c->m_ButtonShowHideHandler_Click(control, handled, cancel);
            });
    });

    // One picture serves both faces; it replaces the clipboard's content.
    trap([&] { ClipboardSetData(LoadResPicture(101)); });
    trap([&] { Ref(m_MenuItem).PasteFace(); });
    trap([&] { Ref(m_ToolbarButton).PasteFace(); });

    Text title;
    trap([&] { title = App().Title; });

    // The main window is created first, because the Project Information window below uses its
    // document as its progress display.
    trap([&] {
        std::shared_ptr<vbide::UserDocument> doc;
        auto addIn = Ref(VBInst->Addins()).Item("tnwk.Connect");
        objects.winMain =
            Ref(VBInst->Windows())
                .CreateToolWindow(addIn, "tnwk.docMain", title, kMainWindowPosition, doc);
        objects.MainDocument = std::dynamic_pointer_cast<docMain>(doc);
        // The main document shares this connection's objects.
        if (objects.MainDocument) objects.MainDocument->JoinConnection(objects_);
    });
    trap([&] {
        std::shared_ptr<vbide::UserDocument> doc;
        auto addIn = Ref(VBInst->Addins()).Item("tnwk.Connect");
        objects.winProjectInformation = Ref(VBInst->Windows())
                                            .CreateToolWindow(addIn, "tnwk.docProjectInformation",
                                                              LoadResString(1302), "", doc);
        // If the cast fails, the document is null and CountIn is skipped. If MainDocument is null,
        // the display handed in is empty, and no count will start.
        objects.ProjectInformationDocument = std::dynamic_pointer_cast<docProjectInformation>(doc);
        // It counts in this environment, its progress shown on the main
        // window.
        if (objects.ProjectInformationDocument)
            objects.ProjectInformationDocument->CountIn(VBInst, objects.MainDocument);
    });
    // The window stays hidden unless "1" was stored at the last disconnection.
    trap([&] {
        Ref(objects.winProjectInformation)
            .SetVisible(StoredVisible("ProjectInformationVisible", "0"));
    });
    // Recorded last, once every window has been created.
    trap([&] { objects.Connection = self; });
}

void Connect::OnAddInsUpdate(vbide::CustomArray&) {
    ErrorTrap trap(kModule, "Sub IDTExtensibility_OnAddInsUpdate");
    trap([&] {
        // The main window is shown by default, unless a stored value other than "1" says
        // otherwise.
        bool show = StoredVisible("DisplayOnConnect", "1");
        ShowMainWindow(show);
    });
}

void Connect::OnStartupComplete(vbide::CustomArray&) {
    ErrorTrap trap(kModule, "Sub IDTExtensibility_OnStartupComplete");
}

// The settings are saved first, because they read the windows through objects_, which is released
// at the end.
void Connect::OnDisconnection(vbide::vbext_DisconnectMode, vbide::CustomArray&) {
    // Every step runs, whatever failed before it.
    QuietTrap quiet;
    quiet([&] {
        SaveSetting(App().Title, kSection, "ProjectInformationVisible",
                    Ref(Ref(objects_).winProjectInformation).Visible() ? "1" : "0");
    });
    quiet([&] {
        SaveSetting(App().Title, kSection, "DisplayOnConnect",
                    Ref(Ref(objects_).winMain).Visible() ? "1" : "0");
    });
    quiet([&] { Ref(m_ToolbarButton).Delete(); });
    quiet([&] { Ref(m_MenuItem).Delete(); });
    // Cleared whatever the Delete calls did, so that a later UpdateUI finds no controls.
    m_ToolbarButton.reset();
    m_MenuItem.reset();
    // The click sources call back into this object: they go with it.
    m_MenuShowHideHandler.reset();
    m_ButtonShowHideHandler.reset();
    // Nothing of the connection stays: the Project Information window lets
    // go of the environment even while the environment still holds it.
    quiet([&] { Ref(Ref(objects_).ProjectInformationDocument).CountIn(nullptr, {}); });
    objects_.reset();
}

// UpdateUI runs after the change, so the caption and tip describe the new state.
void Connect::ShowMainWindow(bool& bShow) {
    ErrorTrap trap(kModule, "Sub ShowMainWindow");
    trap([&] { Ref(Ref(objects_).winMain).SetVisible(bShow); });
    trap([&] { UpdateUI(); });
}

void Connect::Toggle(const char* title) {
    ErrorTrap trap(kModule, title);
    trap([&] {
        // Inverts the main window's current visibility: a visible window gets hidden, and a hidden
        // one shown.
        bool show = !Ref(Ref(objects_).winMain).Visible();
        ShowMainWindow(show);
    });
}

void Connect::m_MenuShowHideHandler_Click(vbide::CommandBarControl&, bool&, bool&) {
    Toggle("Sub m_MenuShowHideHandler_Click");
}

void Connect::m_ButtonShowHideHandler_Click(vbide::CommandBarControl&, bool&, bool&) {
    Toggle("Sub m_ButtonShowHideHandler_Click");
}

// Resource 20001 is used while the main window is visible and 20002 while it is hidden, each
// followed by the application title. A control that is absent is skipped.
void Connect::UpdateUI() {
    QuietTrap quiet;
    quiet([&] {
        if (!m_MenuItem) return;
        const long word = Ref(Ref(objects_).winMain).Visible() ? 20001 : 20002;
        m_MenuItem->SetCaption(FormatString("%s %s", {LoadResString(word), App().Title}));
    });
    // The toolbar button has no caption: its tip says what a click does.
    quiet([&] {
        if (!m_ToolbarButton) return;
        const long word = Ref(Ref(objects_).winMain).Visible() ? 20001 : 20002;
        m_ToolbarButton->SetTooltipText(FormatString("%s %s", {LoadResString(word), App().Title}));
    });
}

} // namespace tnwk
