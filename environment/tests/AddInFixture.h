// The desktop environment with the Tarnwick Add-In registered, as tnwk-ide
// runs it: connected at start-up through the add-in list, its tool windows
// in docks. The add-in's objects are released after each test, so that every
// test starts with a first connection (and Main runs again).
#pragma once

#include "environment/TarnwickReport.h"
#include "environment/tests/IdeFixture.h"
#include "project_info/window/docProjectInformation.h"
#include "shell/AddInObjects.h"
#include "shell/AddInServer.h"
#include "shell/Connect.h"
#include "shell/docMain.h"
#include "shell/modMaIN.h"
#include "shell/runtime/Settings.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace tnwk::testing {

class AddInTest : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        static const bool registered = [] {
            RegisterAddInServer(com::ClassRegistry());
            return true;
        }();
        (void)registered;
    }
    void TearDown() override {
        window_.reset();
        com::ClassRegistry().UnloadAll();
        IdeTest::TearDown();
    }

    // Starts the environment as tnwk-ide does (without a project unless one
    // was opened before).
    void StartUp() {
        Ide().SetCommandReport(ide::TarnwickCommandReport);
        Ide().show();
        Ide().ConnectAddInsAtStartup();
    }
    ide::IdeAddIn& AddIn() {
        return static_cast<ide::IdeAddIn&>(*Ide().AddIns().Item("tnwk.Connect"));
    }
    ide::EnvironmentUi& Ui_() { return static_cast<ide::EnvironmentUi&>(Ui()); }

    docMain& Main() { return Ref(gdocMain); }
    docProjectInformation& Info() { return Ref(gdocProjectInformation); }
    Text Setting(const char* key) { return GetSetting(App().Title, "Settings", key, "(none)"); }
    void SetSetting(const char* key, const Text& value) {
        SaveSetting(App().Title, "Settings", key, value);
    }
    void SetOption(const char* key, const Text& value) {
        SaveSetting(App().Title, "Options", key, value);
    }

    // The add-in's menu entry and toolbar button: the last actions of the bars.
    QAction* MenuEntry() { return Ide().ViewMenu()->actions().last(); }
    QAction* ToolbarEntry() { return Ide().StandardToolBar()->actions().last(); }
};

} // namespace tnwk::testing
