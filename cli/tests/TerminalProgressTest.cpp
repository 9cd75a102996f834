// What the terminal's progress display draws, by the ShowProgress option and
// whether it draws on a terminal.
#include "cli/TerminalProgress.h"

#include "generator/GenerationOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tnwk {
namespace {

std::string Drawn(bool interactive, int showProgress) {
    namespace fs = std::filesystem;
    const fs::path config =
        fs::temp_directory_path() / ("tnwk-progress-" + std::to_string(::getpid()));
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SaveOption("ShowProgress", showProgress);
    std::FILE* f = std::tmpfile();
    {
        TerminalProgress p(f, interactive);
        bool on = true;
        p.Progressing(on);
        p.SetMax(4);
        p.SetText(0, Variant("Processing: Divide"));
        for (int i = 0; i < 4; ++i)
            p.Step();
        bool off = false;
        p.Progressing(off);
    }
    std::string out;
    std::rewind(f);
    char buf[4096];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, f))
        out.append(buf, n);
    std::fclose(f);
    fs::remove_all(config);
    return out;
}

TEST(TerminalProgress, DrawsByOptionAndTerminal) {
    const std::string bar = Drawn(true, 1);
    EXPECT_NE(bar.find("Processing: Divide"), std::string::npos) << bar;
    EXPECT_NE(bar.find("4/4 100%"), std::string::npos) << bar;
    EXPECT_EQ(bar.substr(bar.size() - 4), "\r\x1b[K"); // the line is cleared at the end

    EXPECT_EQ(Drawn(true, 0), "Processing...\n");
    EXPECT_EQ(Drawn(false, 1), "");
    EXPECT_EQ(Drawn(false, 0), "");
}

} // namespace
} // namespace tnwk
