// The add-in DLL inside an environment as VB6 runs it: registered and created
// by its ProgID, connected to the test environment over a copy of a project,
// its commands clicked on the Add-Ins menu, its message boxes closed as a
// user closes them, and disconnected.
#include "vb6/ComInterfaces.h"
#include "vb6/Registration.h"
#include "vb6/testing/TestEnvironment.h"
#include "vb6/tests/AddInDll.h"
#include "vb6/tests/RegistrationLock.h"

#include "shell/runtime/App.h"
#include "shell/runtime/StringTable.h"
#include "testing/GeneratorFixture.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <tlhelp32.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

namespace tnwk::vb6 {
namespace {

namespace fs = std::filesystem;
using tnwk::testing::CopiedExample;
using tnwk::testing::CopyExample;
using vb6::testing::CallLog;
using vb6::testing::EnvironmentChrome;
using vb6::testing::ExposeVBE;

bool UnderWine() {
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string Utf8(const std::wstring& wide) {
    return CodePageFromWide(wide, CP_UTF8);
}

// A desktop of the test's own for the message boxes, which this thread
// works on. Under Wine without a display the default desktop has no display
// driver and no window can be made; a desktop made while Wine's driver list
// names its null driver has one. On Windows it keeps the boxes off the
// user's screen.
class OwnDesktop {
public:
    OwnDesktop() {
        // Tests in other processes make theirs the same way: the driver list
        // is changed and put back by one of them at a time.
        const HANDLE turn = ::CreateMutexW(nullptr, FALSE, L"Local\\tnwk-test-desktop");
        if (turn) ::WaitForSingleObject(turn, INFINITE);
        HKEY drivers = nullptr;
        bool setDriver = false;
        if (UnderWine() &&
            ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Drivers", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &drivers, nullptr) == ERROR_SUCCESS &&
            ::RegQueryValueExW(drivers, L"Graphics", nullptr, nullptr, nullptr, nullptr) ==
                ERROR_FILE_NOT_FOUND) {
            static const wchar_t null[] = L"null";
            setDriver =
                ::RegSetValueExW(drivers, L"Graphics", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(null), sizeof null) == ERROR_SUCCESS;
        }
        const std::wstring name = L"tnwk-tests-" + std::to_wstring(::GetCurrentProcessId());
        Handle = ::CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        Attached = Handle && ::SetThreadDesktop(Handle);
        // The environment's main window; the first window starts the desktop.
        if (Attached)
            MainWindow =
                ::CreateWindowExW(0, L"STATIC", L"Microsoft Visual Basic", WS_OVERLAPPEDWINDOW, 0,
                                  0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        if (setDriver) ::RegDeleteValueW(drivers, L"Graphics");
        if (drivers) ::RegCloseKey(drivers);
        if (turn) {
            ::ReleaseMutex(turn);
            ::CloseHandle(turn);
        }
    }
    ~OwnDesktop() {
        if (MainWindow) ::DestroyWindow(MainWindow);
        if (Handle) ::CloseDesktop(Handle);
    }
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

    HDESK Handle = nullptr;
    bool Attached = false;
    HWND MainWindow = nullptr;
};

// Closes every message box this process shows on `desktop` as a user does,
// pressing Enter (WM_COMMAND IDOK if a box outlives that), and keeps what
// each one said and who owned it.
class BoxCloser {
public:
    struct Box {
        std::wstring Title, Text;
        HWND Owner;
    };

    explicit BoxCloser(HDESK desktop) : thread_([this, desktop] { Watch(desktop); }) {}
    ~BoxCloser() {
        stop_ = true;
        thread_.join();
    }
    BoxCloser(const BoxCloser&) = delete;
    BoxCloser& operator=(const BoxCloser&) = delete;

    std::vector<Box> Boxes() const {
        std::lock_guard lock(mutex_);
        return boxes_;
    }

private:
    static BOOL CALLBACK Visit(HWND window, LPARAM found) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        wchar_t cls[16] = {};
        ::GetClassNameW(window, cls, 16);
        if (process == ::GetCurrentProcessId() && std::wstring(cls) == L"#32770" &&
            ::IsWindowVisible(window))
            reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
    }

    void Watch(HDESK desktop) {
        ::SetThreadDesktop(desktop);
        std::vector<std::pair<HWND, std::chrono::steady_clock::time_point>> pressed;
        while (!stop_) {
            std::vector<HWND> found;
            ::EnumWindows(Visit, reinterpret_cast<LPARAM>(&found));
            const auto now = std::chrono::steady_clock::now();
            for (HWND box : found) {
                const auto seen = std::find_if(pressed.begin(), pressed.end(),
                                               [&](const auto& p) { return p.first == box; });
                if (seen == pressed.end()) {
                    wchar_t title[256] = {}, text[4096] = {};
                    ::GetWindowTextW(box, title, 256);
                    // A message box's text is its static control 0xFFFF.
                    ::GetDlgItemTextW(box, 0xFFFF, text, 4096);
                    {
                        std::lock_guard lock(mutex_);
                        boxes_.push_back({title, text, ::GetWindow(box, GW_OWNER)});
                    }
                    ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
                    ::PostMessageW(box, WM_KEYUP, VK_RETURN, 0);
                    pressed.emplace_back(box, now);
                } else if (now - seen->second > std::chrono::seconds(2)) {
                    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                    seen->second = now;
                }
            }
            ::Sleep(20);
        }
    }

    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<Box> boxes_;
    std::thread thread_;
};

// The DLL loaded and registered as its installer registers it (Wine's COM
// finds classes only among the machine's: there too), unregistered at the end.
class RegisteredAddIn {
public:
    RegisteredAddIn() {
        module_ = ::LoadLibraryW(DllPath().c_str());
        if (!module_) return;
        const auto reg = Entry("DllRegisterServer");
        if (!reg || reg() != S_OK) return;
        if (UnderWine()) {
            wchar_t path[MAX_PATH];
            ::GetModuleFileNameW(module_, path, MAX_PATH);
            if (RegisterAddIn(machine_, path, Bitness::k64) != S_OK) return;
        }
        Ok = true;
    }
    ~RegisteredAddIn() {
        if (!module_) return;
        if (const auto unreg = Entry("DllUnregisterServer")) unreg();
        if (UnderWine()) UnregisterAddIn(machine_, Bitness::k64);
        ::FreeLibrary(module_);
    }
    RegisteredAddIn(const RegisteredAddIn&) = delete;
    RegisteredAddIn& operator=(const RegisteredAddIn&) = delete;

    HRESULT CanUnloadNow() const {
        const auto canUnload = Entry("DllCanUnloadNow");
        return canUnload ? canUnload() : E_FAIL;
    }

    bool Ok = false;

private:
    using EntryPoint = HRESULT(STDAPICALLTYPE*)();
    EntryPoint Entry(const char* name) const {
        return reinterpret_cast<EntryPoint>(
            reinterpret_cast<void*>(::GetProcAddress(module_, name)));
    }
    HMODULE module_ = nullptr;
    RegistrationPlace machine_{HKEY_LOCAL_MACHINE, L""};
};

long ThreadsOfThisProcess() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    long n = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++n;
    ::CloseHandle(snapshot);
    return n;
}

std::wstring Caption(long id) {
    return WideFromCodePage(LoadResString(id), ::GetACP());
}

class AddInMenuTest : public tnwk::testing::GeneratorTest {
protected:
    void SetUp() override {
        GeneratorTest::SetUp();
        // Before anything makes a window on this thread.
        desktop_ = std::make_unique<OwnDesktop>();
        ASSERT_TRUE(desktop_->Attached) << ::GetLastError();
        ASSERT_NE(desktop_->MainWindow, nullptr) << ::GetLastError();
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        turn_ = std::make_unique<RegistrationLock>();
        CLSID existing;
        if (SUCCEEDED(::CLSIDFromProgID(kConnectProgId, &existing)))
            GTEST_SKIP() << "tnwk.Connect is registered on this machine; the test leaves it alone";
        addIn_ = std::make_unique<RegisteredAddIn>();
        ASSERT_TRUE(addIn_->Ok);
        const char* home = std::getenv("TNWK_HOME");
        ASSERT_TRUE(home) << "TNWK_HOME names no folder";
        examples_ = fs::path(home) / "examples";
    }
    void TearDown() override {
        addIn_.reset();
        turn_.reset();
        ::CoUninitialize();
        desktop_.reset();
        GeneratorTest::TearDown();
    }

    // The command on the host directly, as the command line runs it; saved.
    static CommandReport RunDirect(host::Workspace& ws, GenerationCommand command) {
        CommandContext context(ws.VBE());
        context.Progress = std::make_shared<tnwk::testing::RecordingProgress>();
        RunGenerationCommand(context, command);
        EXPECT_EQ(context.Report.ErrorReports, 0);
        ws.Save();
        return context.Report;
    }

    // A fresh connection object from the registered DLL.
    static ComRef<IDTExtensibility2> Create() {
        ComRef<IDTExtensibility2> addIn;
        EXPECT_EQ(::CoCreateInstance(kClsidConnect, nullptr, CLSCTX_INPROC_SERVER,
                                     kIidDTExtensibility2,
                                     reinterpret_cast<void**>(addIn.Receive())),
                  S_OK);
        return addIn;
    }

    static std::map<std::string, std::string> Files(const fs::path& dir) {
        return tnwk::testing::FilesUnder(dir);
    }

    // The controls the add-in added (none of the environment's own).
    static std::vector<EnvironmentChrome::Control> Added(const EnvironmentChrome& chrome) {
        std::vector<EnvironmentChrome::Control> added;
        for (const auto& c : chrome.Controls())
            if (!c.BuiltIn) added.push_back(c);
        return added;
    }

    std::unique_ptr<OwnDesktop> desktop_;
    std::unique_ptr<RegistrationLock> turn_;
    std::unique_ptr<RegisteredAddIn> addIn_;
    fs::path examples_;
};

// One button per command on the Add-Ins menu, captioned as the main window's
// toolbar, each heard by one sink; the environment's own controls untouched.
TEST_F(AddInMenuTest, PutsOneButtonPerCommandOnTheAddInsMenu) {
    Module("Module1", "Option Explicit\nSub A()\nEnd Sub");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    auto chrome = std::make_shared<EnvironmentChrome>(desktop_->MainWindow);
    const auto before = chrome->Controls();
    {
        const ComRef<IDispatch> vbe =
            ExposeVBE(ws_->VBE(), ::GetACP(), std::make_shared<CallLog>(), chrome);
        const ComRef<IDTExtensibility2> addIn = Create();
        ASSERT_TRUE(addIn);
        ASSERT_EQ(addIn->OnConnection(vbe.Get(), kAfterStartup, nullptr, nullptr), S_OK);
        const auto added = Added(*chrome);
        const long ids[] = {1402, 1403, 1404, 1405, 1410};
        ASSERT_EQ(added.size(), std::size(ids));
        for (std::size_t i = 0; i < added.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(added[i].Bar, L"Add-Ins");
            EXPECT_EQ(added[i].Type, kMsoControlButton);
            EXPECT_EQ(added[i].Caption, Caption(ids[i]));
            EXPECT_EQ(added[i].Sinks, 1);
            EXPECT_TRUE(added[i].Enabled);
        }
        EXPECT_EQ(chrome->Controls().size(), before.size() + added.size());
        EXPECT_EQ(addIn->OnDisconnection(kUserClosed, nullptr), S_OK);
    }
    const auto after = chrome->Controls();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].Caption, before[i].Caption);
    EXPECT_EQ(chrome->AdvisedSinks(), 0);
}

// Insert and remove in the entire project, clicked on the menu: every file
// is the one the command line's engine writes on the host, removal gives
// back every byte the user wrote, and the closing box says what was done.
TEST_F(AddInMenuTest, EntireProjectCommandsWriteWhatTheHostWrites) {
    struct Case {
        const char* example;
        const char* under; // a folder the copy lies in
    };
    // Stockroom: a form and a module in folders, a class, a user control, a
    // module named beyond ASCII; copied once more below a folder named so.
    const Case cases[] = {{"Ledger", ""}, {"Stockroom", ""}, {"Stockroom", "Dépôt"}};
    for (const Case& c : cases) {
        const std::string tag = std::string(c.example) + (*c.under ? "-under-folder" : "");
        SCOPED_TRACE(tag);
        const fs::path direct = Path("direct-" + tag) / platform::PathFromUtf8(c.under);
        const fs::path com = Path("com-" + tag) / platform::PathFromUtf8(c.under);
        fs::create_directories(direct);
        fs::create_directories(com);
        const CopiedExample original = CopyExample(examples_ / c.example, direct);
        CopyExample(examples_ / c.example, com);
        auto wsDirect = host::Workspace::Open(direct / platform::PathFromUtf8(original.Vbp));
        const CommandReport inserted = RunDirect(*wsDirect, GenerationCommand::InsertAll);

        auto ws = host::Workspace::Open(com / platform::PathFromUtf8(original.Vbp));
        auto chrome = std::make_shared<EnvironmentChrome>(desktop_->MainWindow);
        auto log = std::make_shared<CallLog>();
        ComRef<IDispatch> vbe = ExposeVBE(ws->VBE(), ::GetACP(), log, chrome);
        ComRef<IDTExtensibility2> addIn = Create();
        ASSERT_TRUE(addIn);
        ASSERT_EQ(addIn->OnConnection(vbe.Get(), kAfterStartup, nullptr, nullptr), S_OK);
        std::vector<BoxCloser::Box> boxes;
        log->Clear();
        {
            BoxCloser closer(desktop_->Handle);
            ASSERT_TRUE(chrome->Press(Caption(1402)));
            boxes = closer.Boxes();
        }
        ws->Save();
        const auto expected = Files(direct);
        EXPECT_NE(expected, original.Files);
        EXPECT_EQ(Files(com), expected);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Owner, desktop_->MainWindow);
        EXPECT_EQ(Utf8(boxes[0].Title), App().Title);
        // The count the engine gives on the host, then the warnings it gave.
        const std::string said = Utf8(boxes[0].Text);
        EXPECT_EQ(said.rfind(LoadResString(1402) + ": " +
                                 std::to_string(inserted.ProceduresChanged) + " procedures",
                             0),
                  0u)
            << said;
        const std::size_t warned = said.find(" warning");
        if (inserted.Warnings.empty()) {
            EXPECT_EQ(warned, std::string::npos) << said;
        } else {
            EXPECT_NE(said.find("\r\n" + std::to_string(inserted.Warnings.size()) + " warning"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find(inserted.Warnings.front().Detail), std::string::npos) << said;
        }

        // What a click costs: each module's text read once and written back in
        // a few ranges, never a call per line.
        const long modules = log->Of(L"VBComponent.CodeModule");
        std::cout << tag << ": insert-all clicked, " << log->Total() << " COM calls for " << modules
                  << " modules:";
        for (const auto& [member, count] : log->Counts())
            std::cout << " " << Utf8(member) << "=" << count;
        std::cout << std::endl;
        EXPECT_GT(modules, 0);
        EXPECT_LE(log->Of(L"CodeModule.Lines"), modules);
        EXPECT_LE(log->Total(), 40 * modules + 60);

        const CommandReport removedReport = RunDirect(*wsDirect, GenerationCommand::RemoveAll);
        {
            BoxCloser closer(desktop_->Handle);
            ASSERT_TRUE(chrome->Press(Caption(1403)));
            boxes = closer.Boxes();
        }
        ws->Save();
        const auto removed = Files(com);
        EXPECT_EQ(removed, Files(direct));
        for (const auto& [file, bytes] : original.Files)
            if (fs::path(file).extension() != ".vbp") {
                EXPECT_EQ(removed.at(file), bytes) << file;
            }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Utf8(boxes[0].Text)
                      .rfind(LoadResString(1403) + ": " +
                                 std::to_string(removedReport.ProceduresChanged) + " procedures",
                             0),
                  0u)
            << Utf8(boxes[0].Text);

        EXPECT_EQ(addIn->OnDisconnection(kUserClosed, nullptr), S_OK);
        EXPECT_TRUE(Added(*chrome).empty());
        EXPECT_EQ(chrome->AdvisedSinks(), 0);
        addIn = {};
        vbe = {};
        EXPECT_EQ(addIn_->CanUnloadNow(), S_OK);
    }
    EXPECT_EQ(DispatchObject::Alive, 0);
}

// Insert and remove in the current procedure: the procedure under the code
// pane's cursor, as on the host with the same cursor.
TEST_F(AddInMenuTest, CurrentProcedureCommandsWorkAtTheCodePanesCursor) {
    struct Case {
        const char* example;
        const char* component;
        int procedure;       // the cursor on the second line of this procedure (from 1)
        const char* changed; // what the closing box says after the command's name
    };
    const Case cases[] = {
        {"Ledger", "modMain", 1, "1 procedure changed."},
        // A property: both its accessors.
        {"Stockroom", "clsItem", 2, "2 procedures (1 counting a property once) changed."}};
    for (const Case& c : cases) {
        const std::string tag = std::string(c.example) + "-" + c.component;
        SCOPED_TRACE(tag);
        const fs::path direct = Path("direct-" + tag);
        const fs::path com = Path("com-" + tag);
        fs::create_directories(direct);
        fs::create_directories(com);
        const CopiedExample original = CopyExample(examples_ / c.example, direct);
        CopyExample(examples_ / c.example, com);
        // The cursor in the same place on both copies.
        const auto placeCursor = [&](host::Workspace& ws) {
            const auto component = ws.ActiveProject()->ComponentByName(c.component);
            const auto module = component->CodeModule();
            long line = 0;
            Text last;
            vbide::vbext_ProcKind lastKind = vbide::vbext_pk_Proc;
            for (int found = 0; found < c.procedure;) {
                ++line;
                ASSERT_LE(line, module->CountOfLines());
                vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
                const Text name = module->ProcOfLine(line, kind);
                if (!name.empty() && (name != last || kind != lastKind)) ++found;
                last = name;
                lastKind = kind;
            }
            line = module->ProcBodyLine(last, lastKind) + 1;
            auto pane = module->CodePane();
            pane->SetSelection(line, 1, line, 1);
            ws.VBE()->SetSelectedVBComponent(component);
            ws.VBE()->SetActiveCodePane(pane);
        };
        auto wsDirect = host::Workspace::Open(direct / platform::PathFromUtf8(original.Vbp));
        placeCursor(*wsDirect);
        RunDirect(*wsDirect, GenerationCommand::InsertOne);

        auto ws = host::Workspace::Open(com / platform::PathFromUtf8(original.Vbp));
        placeCursor(*ws);
        auto chrome = std::make_shared<EnvironmentChrome>(desktop_->MainWindow);
        ComRef<IDispatch> vbe =
            ExposeVBE(ws->VBE(), ::GetACP(), std::make_shared<CallLog>(), chrome);
        ComRef<IDTExtensibility2> addIn = Create();
        ASSERT_TRUE(addIn);
        ASSERT_EQ(addIn->OnConnection(vbe.Get(), kAfterStartup, nullptr, nullptr), S_OK);
        std::vector<BoxCloser::Box> boxes;
        {
            BoxCloser closer(desktop_->Handle);
            ASSERT_TRUE(chrome->Press(Caption(1404)));
            boxes = closer.Boxes();
        }
        ws->Save();
        EXPECT_EQ(Files(com), Files(direct));
        EXPECT_NE(Files(com), original.Files);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Utf8(boxes[0].Text), LoadResString(1404) + ": " + c.changed);

        RunDirect(*wsDirect, GenerationCommand::RemoveOne);
        {
            BoxCloser closer(desktop_->Handle);
            ASSERT_TRUE(chrome->Press(Caption(1405)));
            boxes = closer.Boxes();
        }
        ws->Save();
        EXPECT_EQ(Files(com), Files(direct));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(Utf8(boxes[0].Text), LoadResString(1405) + ": " + c.changed);
        EXPECT_EQ(addIn->OnDisconnection(kUserClosed, nullptr), S_OK);
    }
}

// An error inside the command is reported on the support form's box and
// told in the closing one; nothing is written and nothing crosses back into
// the environment.
TEST_F(AddInMenuTest, AnErrorIsReportedAndNothingIsWritten) {
    Module("Module1", "Option Explicit\nSub A()\n    x = 1\nEnd Sub");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    // A visible line that reads as a hidden attribute: the module's text
    // cannot be kept line for line.
    Active()->ComponentByName("Module1")->CodeModule()->InsertLines(
        2, "Attribute A.VB_Description = \"x\"");
    const Text before = ws_->ActiveProject()->ComponentByName("Module1")->CodeModule()->Lines(
        1, ws_->ActiveProject()->ComponentByName("Module1")->CodeModule()->CountOfLines());
    auto chrome = std::make_shared<EnvironmentChrome>(desktop_->MainWindow);
    ComRef<IDispatch> vbe = ExposeVBE(ws_->VBE(), ::GetACP(), std::make_shared<CallLog>(), chrome);
    ComRef<IDTExtensibility2> addIn = Create();
    ASSERT_TRUE(addIn);
    ASSERT_EQ(addIn->OnConnection(vbe.Get(), kAfterStartup, nullptr, nullptr), S_OK);
    std::vector<BoxCloser::Box> boxes;
    {
        BoxCloser closer(desktop_->Handle);
        ASSERT_TRUE(chrome->Press(Caption(1402)));
        boxes = closer.Boxes();
    }
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_NE(Utf8(boxes.front().Text).find("Module1, line 2"), std::string::npos)
        << Utf8(boxes.front().Text);
    EXPECT_EQ(Utf8(boxes.back().Text),
              LoadResString(1402) + ": an error was reported; nothing was written.");
    const auto module = ws_->ActiveProject()->ComponentByName("Module1")->CodeModule();
    EXPECT_EQ(module->Lines(1, module->CountOfLines()), before);
    // The report is logged in the user's state folder (the test's own), never
    // beside the add-in, whose folder here is the source tree.
    EXPECT_TRUE(fs::exists(dir_ / "config" / "tnwk" / "tnwk_vb6_tests.ErrorLog.txt"));
    EXPECT_EQ(addIn->OnDisconnection(kUserClosed, nullptr), S_OK);
}

// The Support Form button opens the support form's designer, as the main
// window's does; without the form there is nothing to open and no box.
TEST_F(AddInMenuTest, SupportFormButtonOpensTheFormsDesigner) {
    Module("Module1", "Option Explicit\nSub A()\n    x = 1\nEnd Sub");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    auto chrome = std::make_shared<EnvironmentChrome>(desktop_->MainWindow);
    ComRef<IDispatch> vbe = ExposeVBE(ws_->VBE(), ::GetACP(), std::make_shared<CallLog>(), chrome);
    ComRef<IDTExtensibility2> addIn = Create();
    ASSERT_TRUE(addIn);
    ASSERT_EQ(addIn->OnConnection(vbe.Get(), kAfterStartup, nullptr, nullptr), S_OK);
    const auto press = [&](long id) {
        BoxCloser closer(desktop_->Handle);
        EXPECT_TRUE(chrome->Press(Caption(id)));
        return closer.Boxes();
    };
    EXPECT_TRUE(press(1410).empty());
    EXPECT_FALSE(Active()->ComponentByName("frmErrMn"));
    EXPECT_EQ(press(1402).size(), 1u); // inserts the support form
    const auto form = Active()->ComponentByName("frmErrMn");
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->DesignerWindow()->Visible());
    EXPECT_TRUE(press(1410).empty());
    EXPECT_TRUE(form->DesignerWindow()->Visible());
    EXPECT_EQ(addIn->OnDisconnection(kUserClosed, nullptr), S_OK);
}

// However the add-in's connection ends, the environment is left as it was:
// no control of the add-in, no sink advised, no thread of it running, and
// the DLL free to unload once the environment lets go of the object.
TEST_F(AddInMenuTest, LeavesNothingBehindHoweverItEnds) {
    Module("Module1", "Option Explicit\nSub A()\nEnd Sub");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    struct Case {
        const char* how;
        bool disconnect; // else released while connected (the environment went away)
    };
    for (const Case& c : {Case{"OnDisconnection", true}, Case{"released connected", false}}) {
        SCOPED_TRACE(c.how);
        auto chrome = std::make_shared<EnvironmentChrome>(desktop_->MainWindow);
        {
            const ComRef<IDispatch> vbe =
                ExposeVBE(ws_->VBE(), ::GetACP(), std::make_shared<CallLog>(), chrome);
            const long threads = ThreadsOfThisProcess();
            ComRef<IDTExtensibility2> addIn = Create();
            ASSERT_TRUE(addIn);
            ASSERT_EQ(addIn->OnConnection(vbe.Get(), kStartup, nullptr, nullptr), S_OK);
            EXPECT_EQ(chrome->AdvisedSinks(), 5);
            EXPECT_EQ(addIn_->CanUnloadNow(), S_FALSE);
            if (c.disconnect) {
                EXPECT_EQ(addIn->OnDisconnection(kHostShutdown, nullptr), S_OK);
                EXPECT_TRUE(Added(*chrome).empty());
                EXPECT_EQ(chrome->AdvisedSinks(), 0);
            }
            addIn = {};
            EXPECT_TRUE(Added(*chrome).empty());
            EXPECT_EQ(chrome->AdvisedSinks(), 0);
            EXPECT_EQ(addIn_->CanUnloadNow(), S_OK);
            EXPECT_EQ(ThreadsOfThisProcess(), threads);
            // A click on nothing of the add-in's reaches nobody.
            EXPECT_FALSE(chrome->Press(Caption(1402)));
        }
        EXPECT_EQ(DispatchObject::Alive, 0);
    }
}

} // namespace
} // namespace tnwk::vb6
