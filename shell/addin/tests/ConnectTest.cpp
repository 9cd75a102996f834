// The connection class in the real desktop environment: its menu entry and
// toolbar button, the two tool windows, and the visibility it remembers from
// one connection to the next.
#include "environment/testing/AddInTest.h"

#include "util/modUtil.h"

#include <set>

namespace tnwk::testing {
namespace {

using ConnectTest = AddInTest;

// Calls OnConnection directly, with no startup-complete call after it. One menu entry and one
// button are added, with pictures but no captions, and both windows stay hidden.
TEST_F(ConnectTest, OnConnectionAloneLeavesTheMainWindowHiddenAndTheEntryWithoutCaption) {
    const std::size_t viewBefore = ViewMenuSize();
    const std::size_t barBefore = StandardToolbarSize();
    // Text is put on the clipboard first, so the later check shows that adding the pictures
    // replaced it.
    SetClipboardText("the user's text");

    AddIns().ReadList();
    // Made through the class registry, which runs Main for the first object of the server, as the
    // help file check below shows.
    auto connect = com::ClassRegistry().Create<Connect>("tnwk.Connect");
    vbide::CustomArray custom;
    connect->OnConnection(VBE(), vbide::vbext_cm_AfterStartup, AddIns().Item("tnwk.Connect"),
                          custom);

    ASSERT_TRUE(connect->Objects());
    const AddInObjects& objects = *connect->Objects();
    EXPECT_EQ(objects.VBInstance, VBE());
    // The objects point back at the connection that made them and at the environment it was given.
    EXPECT_EQ(objects.Connection.lock(), connect);
    ASSERT_EQ(ViewMenuSize(), viewBefore + 1);
    ASSERT_EQ(StandardToolbarSize(), barBefore + 1);
    EXPECT_TRUE(MenuEntry().Caption.empty());
    EXPECT_TRUE(MenuEntry().HasPicture);
    EXPECT_TRUE(ToolbarEntry().HasPicture);
    EXPECT_TRUE(ToolbarEntry().Caption.empty());
    // The picture replaced the clipboard's content.
    EXPECT_TRUE(ClipboardHoldsPicture());

    ASSERT_TRUE(objects.winMain && objects.MainDocument && objects.winProjectInformation &&
                objects.ProjectInformationDocument);
    EXPECT_FALSE(objects.winMain->Visible());
    EXPECT_EQ(objects.winMain->Caption(), "Tarnwick Add-In");
    EXPECT_FALSE(objects.winProjectInformation->Visible());
    EXPECT_EQ(objects.winProjectInformation->Caption(), "Project Information");
    // The traps reported no error.
    EXPECT_TRUE(Reports->Shown.empty());
    // Main ran when the first object of the server was made.
    EXPECT_EQ(App().HelpFile, GetAppPath() + "tnwk.HLP");
    // Disconnecting removes the menu entry and button again, so the next test finds the bars as
    // they were.
    connect->OnDisconnection(vbide::vbext_dm_UserClosed, custom);
}

TEST_F(ConnectTest, ServerIdentity) {
    const com::Server* server = com::ClassRegistry().ServerOf("tnwk.Connect");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->TypeLib, "tnwk");
    EXPECT_EQ(server->Version, "1.0");
    EXPECT_EQ(server->Locale, 1033);
    EXPECT_EQ(server->Description, "Tarnwick Add-In");
    // The library ID heads the list; each class adds its non-empty class, default and event IDs.
    std::vector<Text> progIds, guids = {server->LibId};
    for (const com::CoClass& c : server->Classes) {
        progIds.push_back(c.ProgId);
        for (const Text* g : {&c.Clsid, &c.DefaultIid, &c.EventIid})
            if (!g->empty()) guids.push_back(*g);
    }
    EXPECT_EQ(progIds,
              (std::vector<Text>{"tnwk.Connect", "tnwk.docMain", "tnwk.docProjectInformation",
                                 "tnwk.ctlProgress", "tnwk.ctlLink", "tnwk.ctlPropertyPage"}));
    // One family: the GUIDs differ only in their first group.
    std::set<Text> firstGroups;
    for (const Text& g : guids) {
        // Everything after the first nine characters must match the first ID. The set then proves
        // that no two IDs share those nine characters.
        EXPECT_EQ(g.substr(9), guids[0].substr(9)) << g;
        firstGroups.insert(g.substr(0, 9));
    }
    EXPECT_EQ(firstGroups.size(), guids.size());
    // The documents carry their event interface; every class can be made.
    EXPECT_FALSE(server->Classes[1].EventIid.empty());
    EXPECT_FALSE(server->Classes[2].EventIid.empty());
    for (const Text& p : progIds)
        EXPECT_TRUE(com::ClassRegistry().CreateObject(p)) << p;
}

TEST_F(ConnectTest, StoredVisibilityDecides) {
    struct Case {
        const char* DisplayOnConnect; // nullptr: not stored
        const char* ProjectInformationVisible;
        bool MainVisible;
        bool InfoVisible;
        const char* Caption;
    };
    // Only an absent setting or exactly 1 shows the main window; 0, True, 1 with a trailing space
    // and an empty string all hide it. The information window shows only for a stored 1, not for
    // an absent value or -1.
    const Case cases[] = {
        {nullptr, nullptr, true, false, "Hide Tarnwick Add-In"},
        {"1", "1", true, true, "Hide Tarnwick Add-In"},
        {"0", "0", false, false, "Show Tarnwick Add-In"},
        {"True", "True", false, false, "Show Tarnwick Add-In"},
        {"1 ", "-1", false, false, "Show Tarnwick Add-In"},
        {"", "", false, false, "Show Tarnwick Add-In"},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.DisplayOnConnect ? c.DisplayOnConnect : "(none)") + "/" +
            (c.ProjectInformationVisible ? c.ProjectInformationVisible : "(none)");
        // The settings folder is wiped so that no value from the previous case is read.
        fs::remove_all(dir_.Path() / "config");
        if (c.DisplayOnConnect) SetSetting("DisplayOnConnect", c.DisplayOnConnect);
        if (c.ProjectInformationVisible)
            SetSetting("ProjectInformationVisible", c.ProjectInformationVisible);
        StartUp();
        EXPECT_EQ(Objects().winMain->Visible(), c.MainVisible) << what;
        EXPECT_EQ(Objects().winProjectInformation->Visible(), c.InfoVisible) << what;
        EXPECT_EQ(MenuEntry().Caption, c.Caption) << what;
        // Closing the environment and unloading every class makes the next StartUp build a fresh
        // connection.
        CloseIde();
        com::ClassRegistry().UnloadAll();
    }
}

TEST_F(ConnectTest, ClicksToggleTheMainWindow) {
    StartUp();
    ASSERT_TRUE(Objects().winMain->Visible());
    struct Step {
        std::function<void()> Click;
        bool Visible;
        const char* Caption;
    };
    // The menu entry and the button toggle the same window, so a click on either undoes a click on
    // the other. The caption follows each time.
    const Step steps[] = {
        {[this] { ClickMenuEntry(); }, false, "Show Tarnwick Add-In"},
        {[this] { ClickToolbarEntry(); }, true, "Hide Tarnwick Add-In"},
        {[this] { ClickToolbarEntry(); }, false, "Show Tarnwick Add-In"},
        {[this] { ClickMenuEntry(); }, true, "Hide Tarnwick Add-In"},
    };
    for (const Step& s : steps) {
        s.Click();
        EXPECT_EQ(Objects().winMain->Visible(), s.Visible);
        EXPECT_EQ(MenuEntry().Caption, s.Caption);
    }
}

TEST_F(ConnectTest, ClosingTheToolWindowRecaptionsTheEntry) {
    StartUp();
    // Closing the dock hides the window through the environment, and docMain's hide handler
    // recaptions the entry.
    CloseDock(Objects().winMain->Caption());
    EXPECT_FALSE(Objects().winMain->Visible());
    EXPECT_EQ(MenuEntry().Caption, "Show Tarnwick Add-In");
}

TEST_F(ConnectTest, DisconnectionStoresVisibilityAndRemovesTheControls) {
    // Project1 has one procedure and Project2 has two, so the statistics at each connection show
    // which project was counted.
    Module("Module1", "Sub A()\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Module("Module2", "Sub B()\nEnd Sub\n\nSub C()\nEnd Sub\n");
    Vbp({"Module=Module2; Module2.bas"}, "Project2");
    Open();
    SetSetting("ProjectInformationVisible", "1");
    const std::size_t viewBefore = ViewMenuSize();
    const std::size_t barBefore = StandardToolbarSize();
    // Taken before StartUp, so the check after disconnection shows that the connection kept no
    // reference to the environment.
    const long environmentUses = VBE().use_count();
    StartUp();
    EXPECT_EQ(Info().Statistics().m_Procedures, 1); // counted at connection
    // Sets LastCommand on this connection's window; after reconnecting, a new window starts with
    // none.
    Main().tbrMain.Button("ShowErrForm").PerformClick();
    ASSERT_EQ(Main().LastCommand(), "ShowErrForm");
    // The window is hidden before disconnection, so DisplayOnConnect is stored as 0.
    ClickMenuEntry(); // hides the main window
    std::shared_ptr<Connect> connection = std::dynamic_pointer_cast<Connect>(AddIn().Connection());
    ASSERT_TRUE(connection);
    // What the connection made, watched without keeping it.
    const std::weak_ptr<AddInObjects> firstObjects = connection->Objects();
    const std::weak_ptr<vbide::Window> firstWindows[] = {Objects().winMain,
                                                         Objects().winProjectInformation};
    const std::weak_ptr<docMain> firstMain = Objects().MainDocument;
    const std::weak_ptr<docProjectInformation> firstInfo = Objects().ProjectInformationDocument;
    ASSERT_TRUE(AddIns().Disconnect(AddIn()));

    EXPECT_EQ(Setting("DisplayOnConnect"), "0");
    EXPECT_EQ(Setting("ProjectInformationVisible"), "1");
    EXPECT_EQ(ViewMenuSize(), viewBefore);
    EXPECT_EQ(StandardToolbarSize(), barBefore);
    EXPECT_FALSE(connection->MenuItem());
    EXPECT_FALSE(connection->ToolbarButton());
    EXPECT_EQ(ToolWindowCount(), 0u); // the environment removed the docks
    // With no menu item left, UpdateUI has nothing to recaption.
    connection->UpdateUI();           // does nothing now
    EXPECT_TRUE(Reports->Shown.empty());
    // Nothing of the connection is left, though its Connect object still is.
    EXPECT_FALSE(connection->Objects());
    EXPECT_TRUE(firstObjects.expired());
    for (const auto& w : firstWindows)
        EXPECT_TRUE(w.expired());
    EXPECT_TRUE(firstMain.expired());
    EXPECT_TRUE(firstInfo.expired());
    EXPECT_EQ(VBE().use_count(), environmentUses);

    // Loaded again, on another project: the windows as they were left, the
    // rest from nothing.
    Open("Project2.vbp");
    // The stored settings bring the windows back as they were left: main hidden, project
    // information shown.
    ASSERT_TRUE(AddIns().Connect(AddIn()));
    EXPECT_FALSE(Objects().winMain->Visible());
    EXPECT_TRUE(Objects().winProjectInformation->Visible());
    EXPECT_EQ(MenuEntry().Caption, "Show Tarnwick Add-In");
    EXPECT_EQ(ViewMenuSize(), viewBefore + 1);
    EXPECT_EQ(Objects().Connection.lock(), AddIn().Connection());
    // A new Connect object serves the second connection.
    EXPECT_NE(AddIn().Connection(), connection);
    EXPECT_EQ(Objects().VBInstance, VBE());
    EXPECT_TRUE(Main().LastCommand().empty());
    // Two procedures: Project2 was counted at the new connection.
    EXPECT_EQ(Info().Statistics().m_Procedures, 2);
}

} // namespace
} // namespace tnwk::testing
