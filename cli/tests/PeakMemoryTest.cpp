// What the program holds at its peak, as the system accounted it to the run:
// a copy holds the project's code, never its forms' binary files, and info
// holds only the files it counts at once.
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tnwk {
namespace {

namespace fs = std::filesystem;

constexpr long kMiB = 1024;            // in KiB, as the system counts
constexpr long kAllowance = 30 * kMiB; // what a run may hold besides the files
constexpr double kMargin = 1.5;        // for allocators and the system's own figures

struct Measured {
    int Status = -1;
    long PeakKiB = 0;
};

// Runs the program with the arguments, its output discarded; its own peak
// resident memory (wait4's figure for that one child). The figure keeps what
// the child held before its exec, a copy of this process: what a test made
// is let go of first.
Measured RunTnwk(const std::vector<std::string>& args) {
    ::malloc_trim(0);
    std::vector<char*> argv{const_cast<char*>(TNWK_PROGRAM)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Measured run;
    const pid_t pid = ::fork();
    if (pid < 0) return run;
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(TNWK_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) < 0) return run;
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.PeakKiB = usage.ru_maxrss;
    return run;
}

std::string Crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// A module of about `bytes` bytes: procedures of a few statements each.
std::string Module(const std::string& name, std::size_t bytes) {
    std::string out = "Attribute VB_Name = \"" + name + "\"\r\nOption Explicit\r\n";
    for (long n = 0; out.size() < bytes; ++n) {
        const std::string p = "P" + std::to_string(n);
        out += "Public Function " + p + "(ByVal a As Long) As Long\r\n    Dim b As Long\r\n";
        for (int i = 0; i < 8; ++i)
            out += "    b = b + a * " + std::to_string(i) + " ' step\r\n";
        out += "    " + p + " = b\r\nEnd Function\r\n\r\n";
    }
    return out;
}

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class PeakMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "a sanitizer's shadow memory is counted in the resident memory, so the "
                        "figures say nothing about the program's own";
#endif
        testing::UseSettingsUnder(dir_.Path() / "settings");
    }
    testing::TempDir dir_;
};

// A form whose binary file is 50 MB: the copy's peak is that of the code
// (twice its bytes) and the allowance, the binary file copied without being
// held.
TEST_F(PeakMemoryTest, ACopyNeverHoldsAFormsBinaryFile) {
    const fs::path src = dir_.Path() / "src";
    const std::string code = Module("modMain", 200 * 1024);
    Write(src / "modMain.bas", code);
    const std::string form = Crlf({"VERSION 5.00", "Begin VB.Form frmMain",
                                   "   Icon            =   \"frmMain.frx\":0000", "End",
                                   "Attribute VB_Name = \"frmMain\"", "Option Explicit",
                                   "Private Sub Form_Load()", "    Caption = \"x\"", "End Sub"});
    Write(src / "frmMain.frm", form);
    {
        std::string binary(50u << 20, '\0');
        for (std::size_t i = 0; i < binary.size(); i += 4096)
            binary[i] = static_cast<char>(i >> 12);
        Write(src / "frmMain.frx", binary);
    }
    Write(src / "P.vbp",
          Crlf({"Type=Exe", "Form=frmMain.frm", "Module=modMain; modMain.bas", "Name=\"P\""}));
    const Measured run =
        RunTnwk({"insert-all", (src / "P.vbp").string(), "--out", (dir_.Path() / "out").string()});
    ASSERT_EQ(run.Status, 0);
    std::ifstream copied(dir_.Path() / "out/frmMain.frx", std::ios::binary);
    std::ifstream original(src / "frmMain.frx", std::ios::binary);
    EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(copied), {},
                           std::istreambuf_iterator<char>(original), {}));
    const long aim = static_cast<long>(2 * (code.size() + form.size()) / 1024) + kAllowance;
    EXPECT_LT(run.PeakKiB, static_cast<long>(aim * kMargin))
        << "peak " << run.PeakKiB / kMiB << " MiB; aim " << aim / kMiB << " MiB";
}

// info counts one component after the other on each core, and list prints
// each component's rows as it lists them: the peak is that of the largest
// files read at once and a constant, however many more the project has. The
// same large module with as many small ones as there are cores, then with 48
// more.
class OneComponentAtATime : public PeakMemoryTest,
                            public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(OneComponentAtATime, PeakDoesNotGrowWithTheProject) {
    const std::size_t cores = std::max(2u, std::thread::hardware_concurrency());
    const auto project = [&](const std::string& name, std::size_t others) {
        const fs::path src = dir_.Path() / name;
        std::vector<std::string> vbp{"Type=Exe", "Module=modLarge; modLarge.bas"};
        Write(src / "modLarge.bas", Module("modLarge", 8u << 20));
        for (std::size_t i = 0; i < others; ++i) {
            const std::string module = "mod" + std::to_string(i);
            Write(src / (module + ".bas"), Module(module, 512u << 10));
            vbp.push_back("Module=" + module + "; " + module + ".bas");
        }
        Write(src / "P.vbp", Crlf(vbp));
        return (src / "P.vbp").string();
    };
    const std::string few = project("few", cores), many = project("many", cores + 48);
    const auto run = [&](const std::string& vbp) {
        std::vector<std::string> args = GetParam();
        args.insert(args.begin() + 1, vbp);
        return RunTnwk(args);
    };
    const Measured fewRun = run(few);
    const Measured manyRun = run(many);
    ASSERT_EQ(fewRun.Status, 0);
    ASSERT_EQ(manyRun.Status, 0);
    EXPECT_LT(manyRun.PeakKiB, static_cast<long>(fewRun.PeakKiB * kMargin))
        << "peak " << manyRun.PeakKiB / kMiB << " MiB with " << cores + 48 << " small modules, "
        << fewRun.PeakKiB / kMiB << " MiB with " << cores;
}

INSTANTIATE_TEST_SUITE_P(Commands, OneComponentAtATime,
                         ::testing::Values(std::vector<std::string>{"info"},
                                           std::vector<std::string>{"list"},
                                           std::vector<std::string>{"list", "--json"}));

} // namespace
} // namespace tnwk
