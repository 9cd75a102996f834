// Tool windows: documents made through the class registry, placed in hidden
// docks, told when they are shown and hidden, removed with their add-in.
#include "environment/tests/IdeFixture.h"

#include "forms/Form.h"
#include "forms/QtBridge.h"

#include <QDockWidget>

namespace tnwk::testing {
namespace {

// A document that records what the environment does to it.
class RecordingDocument : public forms::UserDocument, public vbide::UserDocument, public Object {
public:
    // A size 6000 wide and 400 high, a strip that DocumentInAHiddenDock expects in the top dock
    // area.
    RecordingDocument() { Move(0, 0, 6000, 400); }
    // Each handler appends its own name, so a test can compare which events came and in what
    // order.
    void UserDocument_Initialize() override { Events.push_back("Initialize"); }
    void UserDocument_ReadProperties(forms::PropertyBag&) override {
        Events.push_back("ReadProperties");
    }
    void UserDocument_Show() override { Events.push_back("Show"); }
    void UserDocument_Hide() override { Events.push_back("Hide"); }
    Text TypeName() const override { return "RecordingDocument"; }
    std::vector<Text> Events;
};
// Has no document interface: creating a tool window of it raises error 13.
class NotADocument : public Object {};

// Registers a server with a document class and a plain one, makes the add-in that owns the tool
// windows, then shows the IDE built on that registry.
class ToolWindowsTest : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        com::Server s;
        s.FileName = "tools.dll";
        s.LibId = "{A0000000-0000-4000-8000-000000000001}";
        s.Classes = {
            {"tools.Doc", "{A0000001-0000-4000-8000-000000000001}", "", "", "",
             [] {
                 return std::static_pointer_cast<Object>(std::make_shared<RecordingDocument>());
             }},
            {"tools.Plain", "{A0000002-0000-4000-8000-000000000001}", "", "", "",
             [] { return std::static_pointer_cast<Object>(std::make_shared<NotADocument>()); }},
        };
        registry_.Register(std::move(s));
        addIn_ = std::make_shared<ide::IdeAddIn>("tools.Connect", "0");
        Ide(registry_).show();
    }
    // Creates a tools.Doc tool window captioned "Tools" for addIn_ and hands back its document
    // through doc; calls with the same position GUID share one kept place.
    std::shared_ptr<vbide::Window>
    Create(std::shared_ptr<vbide::UserDocument>& doc,
           const Text& guid = "{B0000000-0000-4000-8000-000000000001}") {
        return Ide().VBE()->Windows()->CreateToolWindow(addIn_, "tools.Doc", "Tools", guid, doc);
    }
    com::Registry registry_;
    std::shared_ptr<ide::IdeAddIn> addIn_;
};

TEST_F(ToolWindowsTest, DocumentInAHiddenDock) {
    std::shared_ptr<vbide::UserDocument> doc;
    auto window = Create(doc);
    auto* recording = dynamic_cast<RecordingDocument*>(doc.get());
    ASSERT_TRUE(recording);
    // Only Initialize and ReadProperties run on creation: the window starts hidden, so no Show
    // yet.
    EXPECT_EQ(recording->Events, (std::vector<Text>{"Initialize", "ReadProperties"}));
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->Caption(), "Tools");
    // The tool window's dock holds the document's own widget.
    auto* dock = std::static_pointer_cast<ide::ToolWindow>(window)->Dock();
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->widget(), forms::WidgetOf(*recording));
    EXPECT_EQ(Ide().dockWidgetArea(dock), Qt::TopDockWidgetArea); // a strip goes to the top

    window->SetVisible(true);
    EXPECT_TRUE(window->Visible());
    EXPECT_FALSE(dock->isHidden());
    // Closing the dock from Qt hides the window and fires Hide, just as Close does.
    dock->close(); // the user closes it
    EXPECT_FALSE(window->Visible());
    window->SetVisible(true);
    window->Close();
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(recording->Events,
              (std::vector<Text>{"Initialize", "ReadProperties", "Show", "Hide", "Show", "Hide"}));
}

// After all tool windows are dropped, a window made again with the same position GUID goes back to
// the dock area the user chose.
TEST_F(ToolWindowsTest, PlaceKeptByPositionGuid) {
    std::shared_ptr<vbide::UserDocument> doc;
    auto window = Create(doc);
    auto* dock = std::static_pointer_cast<ide::ToolWindow>(window)->Dock();
    Ide().addDockWidget(Qt::BottomDockWidgetArea, dock); // the user moves it
    Ide().ToolWindowList().DropAll();

    auto again = Create(doc);
    EXPECT_EQ(Ide().dockWidgetArea(std::static_pointer_cast<ide::ToolWindow>(again)->Dock()),
              Qt::BottomDockWidgetArea);
    // Without a position GUID nothing is kept.
    auto other = Create(doc, "");
    EXPECT_EQ(Ide().dockWidgetArea(std::static_pointer_cast<ide::ToolWindow>(other)->Dock()),
              Qt::TopDockWidgetArea);
}

TEST_F(ToolWindowsTest, Errors) {
    std::shared_ptr<vbide::UserDocument> doc;
    auto windows = Ide().VBE()->Windows();
    struct Case {
        const char* ProgId;
        long Error;
    };
    // An unknown ProgID raises 429 and a class that is no document raises 13; neither leaves an
    // entry in the list.
    for (const Case& c : {Case{"tools.Missing", 429}, Case{"tools.Plain", 13}})
        EXPECT_EQ(ErrorOf([&] { windows->CreateToolWindow(addIn_, c.ProgId, "x", "", doc); }),
                  c.Error)
            << c.ProgId;
    EXPECT_TRUE(Ide().ToolWindowList().Entries().empty());
}

TEST_F(ToolWindowsTest, RemovedWithTheirAddIn) {
    std::shared_ptr<vbide::UserDocument> doc;
    auto window = Create(doc);
    window->SetVisible(true);
    auto other = std::make_shared<ide::IdeAddIn>("other.Connect", "0");
    std::shared_ptr<vbide::UserDocument> otherDoc;
    auto otherWindow =
        Ide().VBE()->Windows()->CreateToolWindow(other, "tools.Doc", "Other", "", otherDoc);

    // Only the windows of addIn_ are dropped; the window of the other add-in stays listed.
    Ide().ToolWindowList().DropToolWindowsOf(*addIn_);
    EXPECT_FALSE(window->Visible());
    ASSERT_EQ(Ide().ToolWindowList().Entries().size(), 1u);
    EXPECT_EQ(Ide().ToolWindowList().Entries()[0].Window, otherWindow);
    // The document lives on while the add-in holds it, outside any dock.
    auto* recording = dynamic_cast<RecordingDocument*>(doc.get());
    // The widget is taken out of its dock and left with no parent.
    EXPECT_EQ(forms::WidgetOf(*recording)->parentWidget(), nullptr);
    EXPECT_EQ(recording->Events.back(), "Show"); // dropped without a Hide
    // A dropped window raises error 5 when shown again.
    EXPECT_EQ(ErrorOf([&] { window->SetVisible(true); }), 5);
}

} // namespace
} // namespace tnwk::testing
