// tnwk: the terminal front end of the add-in.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "shell/modMaIN.h"
#include "shell/runtime/Err.h"

#include "platform/Startup.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// A whole-project run holds every module of the workspace in memory at once:
// millions of small blocks that live until the run ends. The heap is grown in
// one step of address space (memory is only used as it is touched) and asked
// for transparent huge pages, so that filling it costs one page fault per 2 MB
// instead of one per 4 KB, and far fewer TLB misses; large blocks come from
// the same heap instead of from mappings of their own.
void PrepareHeap() {
#if defined(__linux__) && defined(__GLIBC__)
    constexpr std::size_t kReserve = std::size_t{1} << 30;
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, -1); // what the run freed, it reuses
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* first = std::malloc(1 << 20); // grows the heap by the pad
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    mallopt(M_TOP_PAD, 128 << 10); // later growth, if any, in ordinary steps
    if (!first) return;
    // Where the system refused the reserve, malloc mapped the block elsewhere
    // and the heap did not grow: it is then left as it is.
    const auto from = (before + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = after & ~(kHugePage - 1);
    if (after - before >= kReserve && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    std::free(first);
#endif
}

} // namespace

int main(int argc, char** argv) {
    PrepareHeap();
    CLI::App app{"Tarnwick Add-In: structured error handling for Visual Basic 5 and 6 projects",
                 "tnwk"};
    app.require_subcommand(0, 1);
    tnwk::RegisterVersionCommands(app);
    tnwk::RegisterGenerationCommands(app);
    tnwk::RegisterInfoCommand(app);
    tnwk::RegisterOptionsCommand(app);
    tnwk::RegisterShowErrFormCommand(app);
    tnwk::RegisterAboutHelpCommands(app);
    tnwk::RegisterListCommand(app);
    tnwk::RegisterCheckCommand(app);
    tnwk::RegisterLogCommand(app);

    tnwk::Main(); // the add-in's start-up routine
    tnwk::platform::UseBinaryStandardStreams();
    // CLI11 takes the arguments after the program's name, last first.
    const std::vector<std::string> utf8 = tnwk::platform::Utf8Arguments(argc, argv);
    std::vector<std::string> args(utf8.rbegin(), utf8.rend());
    if (!args.empty()) args.pop_back();
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // Help and version end the parse with code 0; anything else is a usage error.
        const int code = app.exit(e);
        return code == 0 ? 0 : tnwk::kUsageError;
    } catch (const tnwk::VBError& e) {
        std::cerr << "tnwk: " << e.Description << " (error " << e.Number << ")\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "tnwk: " << e.what() << '\n';
        return 1;
    }
    if (argc <= 1) std::cout << app.help();
    return tnwk::ExitStatus();
}
