// The main of test programs that run real widgets: one QApplication on the
// offscreen platform for the whole run, with its modal windows watched
// (a loop nobody answers fails the test instead of hanging).
#include "forms/testing/User.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// The toolkit's font and platform caches live as long as the process; they
// are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libQt6Core\nleak:libQt6Widgets\n"
           "leak:libglib\nleak:libdbus\n";
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    tnwk::testing::WatchModalWindows();
    return RUN_ALL_TESTS();
}
