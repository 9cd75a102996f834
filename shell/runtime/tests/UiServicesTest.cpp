/*
 * Tests runtime services: parsing numbers with IsNumeric and Val, the default answer a message-box
 * style selects, the scripted and terminal UIs, interrupt delivery through DoEvents, Now as an OLE
 * date, the ByteFile wrapper, and App's identity and folder search. The interrupt and folder tests
 * change process-wide state, a handler or an environment variable, and restore it before they end.
 */
#include "shell/runtime/UiServices.h"
#include "shell/runtime/App.h"
#include "shell/runtime/ByteFile.h"
#include "shell/runtime/Err.h"
#include "testing/TempDir.h"

#include "platform/Console.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tnwk {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(UiServicesTest, IsNumericAndVal) {
    // Val reads the longest numeric prefix and skips blanks inside it, so "1 2 3" gives 123 and
    // "12abc" gives 12, while IsNumeric needs the whole trimmed text to be a number. &H and &O
    // read hex and octal: "&hFFFF" fits 16 bits and wraps to -1, while "&H10000" does not and
    // stays 65536. D works as an exponent letter, as E does.
    const struct {
        const char* Text;
        bool Numeric;
        double Value; // Val of the text
    } cases[] = {
        {"", false, 0},           {"   ", false, 0},
        {"12", true, 12},         {"  -12.5  ", true, -12.5},
        {"+3", true, 3},          {"1.", true, 1},
        {".5", true, 0.5},        {".", false, 0},
        {"-", false, 0},          {"1e3", true, 1000},
        {"1D2", true, 100},       {"2.5E-1", true, 0.25},
        {"1e", false, 1},         {"1e+", false, 1},
        {"&H1F", true, 31},       {"&hFFFF", true, -1},
        {"&H10000", true, 65536}, {"&O17", true, 15},
        {"&H", false, 0},         {"&HG", false, 0},
        {"12abc", false, 12},     {"1 2 3", false, 123},
        {"abc", false, 0},        {"1,000", false, 1},
        {"1e400", false, 0}, // not a number; Val raises, checked below
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumeric(c.Text), c.Numeric) << '"' << c.Text << '"';
        // 1e400 overflows a double, so Val raises rather than returning a value.
        if (Text(c.Text) != "1e400") {
            EXPECT_DOUBLE_EQ(Val(c.Text), c.Value) << '"' << c.Text << '"';
        }
    }
    EXPECT_THROW(Val("1e400"), VBError);
    // Underflow is no error; the value becomes 0.
    EXPECT_DOUBLE_EQ(Val("1e-400"), 0);
}

TEST(UiServicesTest, DefaultAnswerIsTheStylesDefaultButton) {
    // A style adds a button set, an icon and a default-button flag; 308 is vbYesNo 4 +
    // vbExclamation 48 + vbDefaultButton2 256, so the answer is the second button, No. A default
    // button beyond the set falls back to the first.
    const struct {
        long Style;
        int Answer;
    } cases[] = {
        {vbOKOnly, vbOK},
        {vbAbortRetryIgnore, vbAbort},
        {vbAbortRetryIgnore + vbDefaultButton2, vbRetry},
        {vbAbortRetryIgnore + vbDefaultButton3 + vbCritical, vbIgnore},
        {vbYesNo + vbExclamation + vbDefaultButton2, vbNo}, // 308, the stop question
        {vbYesNo + vbDefaultButton3, vbYes},                // no third button: the first
        {vbRetryCancel, vbRetry},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultAnswer(c.Style), c.Answer) << c.Style;
}

TEST(UiServicesTest, ScriptedUiAnswersFromItsQueueThenTheDefault) {
    ScriptedUi ui;
    ui.Answers = {vbYes};
    // The queued answer is used first; once the queue is empty the style's default, No for 308,
    // answers, and every box shown is recorded in Boxes.
    EXPECT_EQ(ui.MsgBox("Stop?", 308, "T"), vbYes);
    EXPECT_EQ(ui.MsgBox("Stop?", 308, "T"), vbNo);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Prompt, "Stop?");
    EXPECT_EQ(ui.Boxes[0].Style, 308);
}

TEST(UiServicesTest, TerminalWithoutTtyAnswersTheDefault) {
    // Only without a terminal does MsgBox answer at once instead of waiting for input.
    if (platform::HasTerminal()) GTEST_SKIP() << "a terminal is attached";
    TerminalUi ui;
    EXPECT_EQ(ui.MsgBox("x", vbAbortRetryIgnore + vbDefaultButton2, "T"), vbRetry);
    ui.Beep(); // nothing to ring, nothing fails
}

#ifndef _WIN32 // Windows delivers Ctrl+C to a console handler, not as a signal
TEST(UiServicesTest, DoEventsDeliversAPendingInterruptOnce) {
    int calls = 0;
    SetInterruptHandler([&] { ++calls; });
    TerminalUi ui;
    ui.DoEvents();
    EXPECT_EQ(calls, 0);
    std::raise(SIGINT);
    std::raise(SIGINT); // two presses before the loop looks: one interrupt
    // The second DoEvents must not deliver the same interrupt again.
    ui.DoEvents();
    ui.DoEvents();
    EXPECT_EQ(calls, 1);
    // Clears the handler, so that later tests never call this lambda after its captured counter is
    // gone.
    SetInterruptHandler({});
}
#endif

TEST(UiServicesTest, NowIsTodayAsAnOleDate) {
    const double now = Now().RawDouble();
    // std::time counts seconds since the Unix epoch; dividing by 86400 turns them into days, and
    // 25569 is added as the OLE day number of that epoch.
    const double fromEpoch = 25569.0 + static_cast<double>(std::time(nullptr)) / 86400.0;
    EXPECT_NEAR(now, fromEpoch, 1.0); // time zones differ by less than a day
    EXPECT_EQ(Now().kind(), Variant::Kind::Date);
}

TEST(ByteFileTest, OpenCreatesAndPutAppendsAtSeek) {
    TempDir dir;
    const Text path = dir / "log.txt";
    for (int round = 0; round < 2; ++round) {
        ByteFile f;
        f.Open(path);
        // Positions count from 1, so LOF()+1 is just past the end and the Put appends.
        f.Seek(f.LOF() + 1);
        f.Put(round ? "second" : "first\r\n");
        f.Close();
    }
    EXPECT_EQ(ReadFile(path), "first\r\nsecond");
    ByteFile f;
    f.Open(path);
    // Position 3 overwrites bytes 3 and 4, the "rs" of "first", so the length stays 7 + 6 = 13.
    f.Seek(3);
    f.Put("XY");
    EXPECT_EQ(f.LOF(), 13);
    f.Close();
    EXPECT_EQ(ReadFile(path), "fiXYt\r\nsecond");
}

TEST(ByteFileTest, Errors) {
    TempDir dir;
    ByteFile f;
    try {
        // The parent folder is not created, so the open fails.
        f.Open(dir / "missing/log.txt");
        ADD_FAILURE();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 76);
    }
    // Put on a file that is not open raises, as do opening a second path on an open ByteFile and
    // seeking to 0, before the first byte.
    EXPECT_THROW(f.Put("x"), VBError);
    f.Open(dir / "a");
    EXPECT_THROW(f.Open(dir / "b"), VBError);
    EXPECT_THROW(f.Seek(0), VBError);
}

TEST(AppTest, VersionTitleAndName) {
    EXPECT_EQ(App().Title, "Tarnwick Add-In");
    EXPECT_EQ(App().EXEName, "runtime_tests");
    EXPECT_GE(App().Major, 1);
    // Tests run with TNWK_HOME set to the source folder; by hand, the walk up
    // from the build tree finds the same folder.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(App().Path) / "Template"))
        << App().Path;
}

TEST(AppTest, FolderIsFoundFromTheExecutable) {
    TempDir dir;
    namespace fs = std::filesystem;
    const fs::path d = dir.Path();
    for (const char* folder : {"src/Template", "src/build/bin", "prefix/share/tnwk/Template",
                               "prefix/bin", "Template", "unpacked/bin", "opt/share/tnwk"})
        fs::create_directories(d / folder);
    // As the cases below use them: the build folder, the source folder it was built from, a share
    // folder relative to the executable's folder, and the folder to fall back on.
    const AppFolders built{(d / "src/build").string(), (d / "src").string(), "../share/tnwk",
                           (d / "opt/share/tnwk").string()};
    const char* home = std::getenv("TNWK_HOME");
    const Text oldHome = home ? home : "";
    // TNWK_HOME overrides the search, so it is cleared while the search is tested and restored at
    // the end.
    platform::UnsetEnv("TNWK_HOME");
    struct Case {
        const char* Executable;
        fs::path Folder;
    };
    // An executable inside src/build answers the source folder; elsewhere ../share/tnwk beside its
    // bin folder wins when it exists, then the fallback, never a Template folder found by looking
    // upward. src/build/../bin normalises to src/bin, outside the build tree.
    const Case cases[] = {
        {"src/build/bin/tnwk", d / "src"},               // the build tree it was built in
        {"prefix/bin/tnwk", d / "prefix/share/tnwk"},    // installed under another prefix
        {"unpacked/bin/tnwk", d / "opt/share/tnwk"},     // never the Template/ above it
        {"tnwk", d / "opt/share/tnwk"},                  // nor the one beside it
        {"src/build/../bin/tnwk", d / "opt/share/tnwk"}, // outside the build tree
    };
    for (const Case& c : cases)
        EXPECT_EQ(fs::path(LocateAppFolder((d / c.Executable).string(), built)), c.Folder)
            << c.Executable;
    platform::SetEnv("TNWK_HOME", "/opt/tnwk/");
    // With TNWK_HOME set it wins over the build tree, and its trailing slash is dropped.
    EXPECT_EQ(LocateAppFolder((d / "src/build/bin/tnwk").string(), built), "/opt/tnwk");
    platform::SetEnv("TNWK_HOME", oldHome);
}

} // namespace
} // namespace tnwk
