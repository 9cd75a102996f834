// The add-in list file and the lifetime of every listed add-in: start-up,
// load and unload in the Add-In Manager, shut-down.
#include "environment/tests/IdeFixture.h"

#include "environment/AddInManager.h"
#include "forms/Form.h"
#include "forms/testing/Keys.h"
#include "shell/addin/modMaIN.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QTreeWidget>

namespace tnwk::testing {
namespace {

// A function-local static shared by every RecordingAddIn. SetUp clears it, so each test sees only
// its own calls.
std::vector<Text>& Calls() {
    static std::vector<Text> calls;
    return calls;
}

// An add-in that records its notifications, tagged with its ProgID.
class RecordingAddIn : public Object, public vbide::IDTExtensibility {
public:
    explicit RecordingAddIn(Text name) : name_(std::move(name)) {}
    void OnConnection(std::shared_ptr<vbide::VBE> vbe, vbide::vbext_ConnectMode mode,
                      std::shared_ptr<vbide::AddIn> inst, vbide::CustomArray&) override {
        EXPECT_TRUE(vbe);
        EXPECT_EQ(inst->ProgId(), name_);
        Calls().push_back(name_ + " OnConnection " + std::to_string(mode));
        // A tool window of its own, removed by the environment at unload.
        std::shared_ptr<vbide::UserDocument> doc;
        // Only rec.A makes a tool window, with an empty position GUID, so no place is stored and
        // one entry exists after start-up.
        if (name_ == "rec.A")
            window_ = vbe->Windows()->CreateToolWindow(inst, "rec.Doc", "A", "", doc);
    }
    void OnDisconnection(vbide::vbext_DisconnectMode mode, vbide::CustomArray&) override {
        Calls().push_back(name_ + " OnDisconnection " + std::to_string(mode));
    }
    void OnStartupComplete(vbide::CustomArray&) override {
        Calls().push_back(name_ + " OnStartupComplete");
    }
    void OnAddInsUpdate(vbide::CustomArray&) override {
        Calls().push_back(name_ + " OnAddInsUpdate");
    }

private:
    Text name_;
    // Holding the window keeps a reference to it after the environment drops the dock.
    std::shared_ptr<vbide::Window> window_;
};

// Implements both user-document interfaces, so CreateToolWindow's two casts succeed.
class RecordingDoc : public forms::UserDocument, public vbide::UserDocument, public Object {
public:
    Text TypeName() const override { return "RecordingDoc"; }
};

class AddInsTest : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        Calls().clear();
        // The server goes into the test's own registry_, not the class registry, so tnwk.Connect
        // is listed here but not registered.
        com::Server s;
        s.FileName = "rec.dll";
        s.LibId = "{C0000000-0000-4000-8000-000000000001}";
        // Returns a factory that captures the ProgID, so each class makes a RecordingAddIn tagged
        // with its name.
        auto addIn = [](const char* name) {
            return [name] {
                return std::static_pointer_cast<Object>(std::make_shared<RecordingAddIn>(name));
            };
        };
        s.Classes = {
            {"rec.A", "{C0000001-0000-4000-8000-000000000001}", "", "", "Recorder A",
             addIn("rec.A")},
            {"rec.B", "{C0000002-0000-4000-8000-000000000001}", "", "", "Recorder B",
             addIn("rec.B")},
            {"rec.Doc", "{C0000003-0000-4000-8000-000000000001}", "", "", "",
             [] { return std::static_pointer_cast<Object>(std::make_shared<RecordingDoc>()); }},
        };
        registry_.Register(std::move(s));
    }
    void List(const std::string& lines) {
        fs::create_directories(fs::path(AddInListFile()).parent_path());
        // An [Other] section with its own rec.A=9 comes before [Add-Ins32]. The tests check that
        // only [Add-Ins32] is read and that the other section survives rewriting.
        WriteFile(AddInListFile(), "[Other]\r\nrec.A=9\r\n[Add-Ins32]\r\n" + lines);
    }
    ide::IdeAddIn& Entry(const char* progId) {
        return static_cast<ide::IdeAddIn&>(*Ide(registry_).AddIns().Item(progId));
    }
    com::Registry registry_;
};

TEST_F(AddInsTest, OwnEntryWrittenWhenMissing) {
    List("rec.A=0\r\n");
    Ide(registry_).AddIns().ReadList();
    const std::string file = ReadFile(AddInListFile());
    // The missing tnwk.Connect entry is appended after the listed ones, unloaded (0).
    EXPECT_NE(file.find("rec.A=0\r\ntnwk.Connect=0\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[Other]\r\nrec.A=9\r\n"), std::string::npos)
        << file; // other sections kept
    std::vector<Text> listed;
    for (const auto& a : Ide().AddIns().List())
        listed.push_back(a->ProgId() + "=" + a->ListValue());
    EXPECT_EQ(listed, (std::vector<Text>{"rec.A=0", "tnwk.Connect=0"}));
    // Listed but not registered here (no add-in server in this test).
    EXPECT_FALSE(Ide().AddIns().Registered(Entry("tnwk.Connect")));
    EXPECT_TRUE(Ide().AddIns().Registered(Entry("rec.A")));
}

TEST_F(AddInsTest, LifetimeOfEveryListedAddIn) {
    // Entries with 1 are loaded at start-up. not.There is listed but has no class, so it stays
    // unconnected.
    List("rec.A=1\r\nrec.B=1\r\nnot.There=1\r\ntnwk.Connect=0\r\n");
    Ide(registry_).ConnectAddInsAtStartup();
    // All connections come first, then every OnAddInsUpdate, then every OnStartupComplete, each in
    // list order, with connect mode 1.
    EXPECT_EQ(Calls(), (std::vector<Text>{"rec.A OnConnection 1", "rec.B OnConnection 1",
                                          "rec.A OnAddInsUpdate", "rec.B OnAddInsUpdate",
                                          "rec.A OnStartupComplete", "rec.B OnStartupComplete"}));
    EXPECT_EQ(Ide().ToolWindowList().Entries().size(), 1u);
    EXPECT_FALSE(Entry("not.There").Connected());

    // Unloaded and loaded in the Add-In Manager.
    Calls().clear();
    ide::AddInManager manager(Ide().AddIns());
    const int a = manager.Row("rec.A");
    ASSERT_GE(a, 0);
    EXPECT_TRUE(manager.LoadedBox(a));
    manager.SetLoaded(a, false);
    // Ticking Loaded for an unregistered add-in has no effect at Apply.
    manager.SetLoaded(manager.Row("not.There"), true); // cannot be loaded: not registered
    manager.Apply();
    // Unloading rec.A disconnects it with mode 1 and drops its tool window. Only rec.B, still
    // connected, hears OnAddInsUpdate.
    EXPECT_EQ(Calls(), (std::vector<Text>{"rec.A OnDisconnection 1", "rec.B OnAddInsUpdate"}));
    EXPECT_TRUE(Ide().ToolWindowList().Entries().empty());
    EXPECT_FALSE(Entry("rec.A").Connected());
    EXPECT_FALSE(Entry("not.There").Connected());

    Calls().clear();
    ASSERT_TRUE(Ide().AddIns().Connect(Entry("rec.A")));
    // A second Connect of a connected add-in returns false and adds no calls.
    EXPECT_FALSE(Ide().AddIns().Connect(Entry("rec.A"))); // once is enough
    EXPECT_EQ(Calls(), (std::vector<Text>{"rec.A OnConnection 0", "rec.A OnAddInsUpdate",
                                          "rec.B OnAddInsUpdate"}));

    Calls().clear();
    Ide().ShutDownAddIns();
    // Shut-down disconnects every connected add-in in list order with mode 0, and its tool windows
    // go too.
    EXPECT_EQ(Calls(), (std::vector<Text>{"rec.A OnDisconnection 0", "rec.B OnDisconnection 0"}));
    EXPECT_TRUE(Ide().ToolWindowList().Entries().empty());
}

TEST_F(AddInsTest, TheManagersBoxesAreWrittenBackAndStartUpHonoursThem) {
    List("rec.A=1\r\nrec.B=0\r\ntnwk.Connect=0\r\n");
    Ide(registry_).ConnectAddInsAtStartup();
    EXPECT_TRUE(Entry("rec.A").Connected());
    EXPECT_FALSE(Entry("rec.B").Connected());

    ide::AddInManager manager(Ide().AddIns());
    EXPECT_EQ(manager.List()->topLevelItem(0)->text(1), "Startup / Loaded");
    EXPECT_EQ(manager.List()->topLevelItem(1)->text(1), "Unloaded");
    manager.show();
    manager.activateWindow();
    // Activation is asynchronous, so the loop waits up to 100 rounds of 10 ms for focus to arrive.
    for (int i = 0; i < 100 && QApplication::focusWidget() == nullptr; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(QApplication::focusWidget(), manager.List());
    // rec.A: unloaded, and no more on start-up.
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), manager.LoadedCheck());
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), manager.StartupCheck());
    Press(Qt::Key_Space);
    EXPECT_EQ(manager.List()->topLevelItem(0)->text(1), "Unloaded");
    // rec.B: loaded, and on start-up.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), manager.List());
    Press(Qt::Key_Down);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Space);
    EXPECT_EQ(manager.List()->topLevelItem(1)->text(1), "Startup / Loaded");
    Press(Qt::Key_Return);
    ASSERT_EQ(manager.result(), QDialog::Accepted);
    Calls().clear();
    manager.Apply();
    // Apply disconnects rec.A, then connects rec.B with mode 0. The update goes only to rec.B,
    // since rec.A is gone.
    EXPECT_EQ(Calls(), (std::vector<Text>{"rec.A OnDisconnection 1", "rec.B OnConnection 0",
                                          "rec.B OnAddInsUpdate"}));
    const std::string file = ReadFile(AddInListFile());
    // Both boxes are written back: rec.A=0 and rec.B=1.
    EXPECT_NE(file.find("rec.A=0\r\nrec.B=1\r\ntnwk.Connect=0\r\n"), std::string::npos) << file;

    // The next start loads what the list says, and only that.
    window_.reset();
    Calls().clear();
    Ide(registry_).ConnectAddInsAtStartup();
    EXPECT_FALSE(Entry("rec.A").Connected());
    EXPECT_TRUE(Entry("rec.B").Connected());
}

TEST_F(AddInsTest, AFirstStartListsTheTarnwickAddInToLoadOnStartUp) {
    ASSERT_FALSE(fs::exists(AddInListFile()));
    Ide(registry_).ConnectAddInsAtStartup();
    // With no list file at all, the Tarnwick Add-In is listed to load on start-up (1).
    EXPECT_NE(ReadFile(AddInListFile()).find("tnwk.Connect=1"), std::string::npos);
    // A list the user saved is not touched.
    List("tnwk.Connect=0\r\n");
    window_.reset();
    Ide(registry_).ConnectAddInsAtStartup();
    EXPECT_NE(ReadFile(AddInListFile()).find("tnwk.Connect=0"), std::string::npos);
}

TEST_F(AddInsTest, UnknownProgIdIsNotAnAddIn) {
    List("rec.A=0\r\n");
    Ide(registry_).AddIns().ReadList();
    // A ProgID missing from the list raises error 9.
    EXPECT_EQ(ErrorOf([&] { Ide().AddIns().Item("rec.Z"); }), 9);
}

} // namespace
} // namespace tnwk::testing
