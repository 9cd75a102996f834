// The desktop environment with the Tarnwick Add-In registered, as tnwk-ide
// runs it: connected at start-up through the add-in list, its tool windows
// in docks. The add-in's objects are released after each test, so that every
// test starts with a first connection (and Main runs again). No toolkit type
// shows here (see IdeTest.h); AddInFixture.h adds the toolkit side.
#pragma once

#include "environment/AddIns.h"
#include "environment/IdeVBE.h"
#include "environment/testing/IdeTest.h"
#include "forms/testing/User.h"
#include "project_info/window/docProjectInformation.h"
#include "shell/addin/AddInObjects.h"
#include "shell/addin/AddInServer.h"
#include "shell/addin/Connect.h"
#include "shell/addin/docMain.h"
#include "shell/addin/modMaIN.h"
#include "shell/runtime/Settings.h"

namespace tnwk::testing {

class AddInTest : public IdeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the environment as tnwk-ide does (without a project unless one
    // was opened before).
    void StartUp();
    ide::IdeAddins& AddIns();
    ide::IdeAddIn& AddIn() { return static_cast<ide::IdeAddIn&>(*AddIns().Item("tnwk.Connect")); }
    const std::shared_ptr<ide::IdeVBE>& VBE();
    // How many tool windows the environment holds.
    std::size_t ToolWindowCount();
    ide::EnvironmentUi& Ui_() { return static_cast<ide::EnvironmentUi&>(Ui()); }

    // The objects of the add-in's current connection (error 91 while it is
    // not connected).
    AddInObjects& Objects();
    docMain& Main() { return Ref(Objects().MainDocument); }
    docProjectInformation& Info() { return Ref(Objects().ProjectInformationDocument); }
    Text Setting(const char* key) { return GetSetting(App().Title, "Settings", key, "(none)"); }
    void SetSetting(const char* key, const Text& value) {
        SaveSetting(App().Title, "Settings", key, value);
    }
    void SetOption(const char* key, const Text& value) {
        SaveSetting(App().Title, "Options", key, value);
    }

    // The add-in's menu entry and toolbar button: the last entries of the
    // View menu and of the Standard toolbar (of the main window, made first
    // when there is none yet).
    CommandItem MenuEntry() { return ViewMenu().back(); }
    CommandItem ToolbarEntry() { return StandardToolbar().back(); }
    std::size_t ViewMenuSize() { return ViewMenu().size(); }
    std::size_t StandardToolbarSize() { return StandardToolbar().size(); }
    void ClickMenuEntry() { ChooseMenuItem("&View", MenuEntry().Caption); }
    void ClickToolbarEntry() { ClickToolbarButton("Standard", StandardToolbarSize() - 1); }

private:
    std::vector<CommandItem> ViewMenu();
    std::vector<CommandItem> StandardToolbar();
};

} // namespace tnwk::testing
