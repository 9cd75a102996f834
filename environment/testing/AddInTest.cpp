/*
 * Extends IdeTest with the add-in server registered in the class registry. StartUp follows main's
 * order: report, show, connect the listed add-ins. TearDown destroys the window before unloading
 * the registry's servers, as main does.
 */
#include "environment/testing/AddInTest.h"

#include "environment/MainWindow.h"
#include "environment/TarnwickReport.h"

namespace tnwk::testing {

void AddInTest::SetUp() {
    IdeTest::SetUp();
    // The static initializer registers the server only once per process, however many tests run,
    // because the class registry outlives each test.
    static const bool registered = [] {
        RegisterAddInServer(com::ClassRegistry());
        return true;
    }();
    (void)registered;
}

void AddInTest::TearDown() {
    window_.reset();
    com::ClassRegistry().UnloadAll();
    IdeTest::TearDown();
}

void AddInTest::StartUp() {
    ide::ReportTarnwickIn(Ide());
    Ide().show();
    Ide().ConnectAddInsAtStartup();
}

AddInObjects& AddInTest::Objects() {
    return Ref(ide::TarnwickObjects(AddIns()));
}

ide::IdeAddins& AddInTest::AddIns() {
    return Ide().AddIns();
}

const std::shared_ptr<ide::IdeVBE>& AddInTest::VBE() {
    return Ide().VBE();
}

std::size_t AddInTest::ToolWindowCount() {
    return Ide().ToolWindowList().Entries().size();
}

std::vector<CommandItem> AddInTest::ViewMenu() {
    // Calling Ide() first makes the main window, so its menus and toolbars exist.
    Ide();
    return MenuItems("&View");
}

std::vector<CommandItem> AddInTest::StandardToolbar() {
    Ide();
    return ToolbarButtons("Standard");
}

} // namespace tnwk::testing
