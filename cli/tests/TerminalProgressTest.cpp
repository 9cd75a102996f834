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

// What the display drew into a file, the caption given in `caption`.
std::string Drawn(bool interactive, int showProgress, const std::string& caption,
                  const std::string& codePage = {}) {
    namespace fs = std::filesystem;
    const fs::path config =
        fs::temp_directory_path() / ("tnwk-progress-" + std::to_string(::getpid()));
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    SaveOption("ShowProgress", showProgress);
    std::FILE* f = std::tmpfile();
    {
        TerminalProgress p(f, interactive);
        p.SetNameCodePage(codePage);
        p.Phase("Loading Demo.vbp...");
        bool on = true;
        p.Progressing(on);
        p.SetMax(4);
        p.SetText(0, Variant(caption));
        for (int i = 0; i < 4; ++i)
            p.Step();
        bool off = false;
        p.Progressing(off);
        p.Phase("Saving...");
        p.EndPhase();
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
    const std::string bar = Drawn(true, 1, "Processing: Divide");
    EXPECT_NE(bar.find("Processing: Divide"), std::string::npos) << bar;
    EXPECT_NE(bar.find("4/4 100%"), std::string::npos) << bar;
    EXPECT_EQ(bar.substr(bar.size() - 4), "\r\x1b[K"); // the line is cleared at the end
    // Loading and saving show as phases of their own.
    EXPECT_EQ(bar.find("\rLoading Demo.vbp...\x1b[K"), 0u) << bar;
    EXPECT_NE(bar.find("\rSaving...\x1b[K"), std::string::npos) << bar;

    EXPECT_EQ(Drawn(true, 0, "Processing: Divide"), "Processing...\n");
    EXPECT_EQ(Drawn(false, 1, "Processing: Divide"), "");
    EXPECT_EQ(Drawn(false, 0, "Processing: Divide"), "");
}

// A name comes in the project's code page and goes out in the terminal's.
TEST(TerminalProgress, NamesInTheTerminalsCharacterSet) {
    const struct {
        const char* Locale;   // LC_ALL
        const char* CodePage; // the project's, "" for the default
        std::string Name;     // bytes in the project's code page
        std::string Shown;    // bytes on the terminal
    } cases[] = {
        {"es_ES.UTF-8", "", "Procesando: Conexi\xf3n", "Procesando: Conexi\xc3\xb3n"},
        {"ru_RU.UTF-8", "cp1251", "\xd1\xf3\xec\xec\xe0",
         "\xd0\xa1\xd1\x83\xd0\xbc\xd0\xbc\xd0\xb0"},
        {"es_ES.ISO-8859-1", "", "Conexi\xf3n", "Conexi\xf3n"},
        {"ja_JP.eucJP", "cp932", "\x8c\x76", "\xb7\xd7"},
        {"C.UTF-8", "", "Line\x1b[2J", "Line?[2J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Locale);
        setenv("LC_ALL", c.Locale, 1);
        const std::string bar = Drawn(true, 1, c.Name, c.CodePage);
        unsetenv("LC_ALL");
        EXPECT_NE(bar.find("] " + c.Shown + " "), std::string::npos) << bar;
    }
}

} // namespace
} // namespace tnwk
