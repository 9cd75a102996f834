// The host's cost per line under the workload of a whole-project insertion:
// for every member, probe the four procedure kinds, read the prototype, find
// a text on every body line, insert a block after the header and one before
// the End, and rewrite every body line. One module of 100,000 lines and 5,000
// procedures against many small modules of the same total: the time per line
// must be the same.
#include "host/CodeModule.h"
#include "host/SourceFile.h"
#include "shell/runtime/Err.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tnwk;

// With 20 lines per procedure the project holds 5,000 procedures. MakeModules splits them evenly,
// so Arg(500) gives modules of 10 procedures and Arg(1) gives one module of 5,000.
constexpr long kTotalLines = 100'000;
constexpr long kLinesPerProc = 20;

// Each procedure is 20 lines: the comment, a two-line header joined by " _", the Dim, 14 step
// lines (kLinesPerProc - 6), the return assignment and End Function. Numbering from `first` keeps
// module and function names distinct across modules.
std::string MakeModule(long procs, long first) {
    std::string s = "Attribute VB_Name = \"M" + std::to_string(first) + "\"\r\nOption Explicit\r\n";
    for (long i = first; i < first + procs; ++i) {
        const std::string n = std::to_string(i);
        s += "' Procedure " + n + "\r\n";
        s += "Public Function F" + n + "(ByVal a As Long, _\r\n";
        s += "    ByVal b As Long) As Long\r\n";
        s += "    Dim x As Long\r\n";
        for (int k = 0; k < kLinesPerProc - 6; ++k)
            s += "    x = x + a * " + std::to_string(k) + " ' step\r\n";
        s += "    F" + n + " = x\r\n";
        s += "End Function\r\n";
    }
    return s;
}

std::vector<std::shared_ptr<host::HostCodeModule>> MakeModules(long modules) {
    std::vector<std::shared_ptr<host::HostCodeModule>> out;
    // This is integer division, so a module count that does not divide 5,000 drops the remainder.
    // Every Arg used here divides it exactly.
    const long procsPerModule = kTotalLines / kLinesPerProc / modules;
    for (long m = 0; m < modules; ++m)
        out.push_back(std::make_shared<host::HostCodeModule>(
            host::SourceFile::Parse(MakeModule(procsPerModule, m * procsPerModule), "bench.bas"),
            std::weak_ptr<host::Component>()));
    return out;
}

// The probe depends on ProcBodyLine throwing VBError when the name has no procedure of that kind.
// For F<i>, only one of the four kinds is found.
bool Exists(vbide::CodeModule& code, const std::string& name, vbide::vbext_ProcKind kind) {
    try {
        code.ProcBodyLine(name, kind);
        return true;
    } catch (const VBError&) {
        return false;
    }
}

// What the generator does to one procedure, through the object model only.
void Instrument(vbide::CodeModule& code, const std::string& name, vbide::vbext_ProcKind kind) {
    // begin walks forward across lines holding " _", so it stops on the header's last line. For
    // F<i>, that is proto + 1.
    const long proto = code.ProcBodyLine(name, kind);
    long begin = proto;
    while (code.Lines(begin, 1).find(" _") != std::string::npos)
        ++begin;
    benchmark::DoNotOptimize(code.Lines(proto, begin - proto + 1));
    // endLine scans backward from the last line that ProcCountLines covers to the first line
    // starting with "End ", and returns 0 if there is none. It is called again after each batch
    // because insertions move the End line.
    auto endLine = [&] {
        const long start = code.ProcStartLine(name, kind);
        for (long i = start + code.ProcCountLines(name, kind) - 1; i >= start; --i)
            if (code.Lines(i, 1).rfind("End ", 0) == 0) return i;
        return 0L;
    };
    long end = endLine();
    // Each Find is bounded to a single line, from column 1 of line l to column 1 of line l + 1.
    for (long l = proto; l < end; ++l) {
        long sl = l, sc = 1, el = l + 1, ec = 1;
        benchmark::DoNotOptimize(code.Find("On Error", sl, sc, el, ec));
    }
    // The six entry lines go to begin+1 through begin+6, right after the header.
    for (long k = 1; k <= 6; ++k)
        code.InsertLines(begin + k, "    ' entry " + std::to_string(k));
    end = endLine();
    // Each insert at end + k lands just above the End line, which moves down one line each time,
    // so all 15 handler lines end up before it.
    for (long k = 0; k < 15; ++k)
        code.InsertLines(end + k, "    ' handler " + std::to_string(k));
    end = endLine();
    // The rewrite starts after the six entry lines and stops before the 15 handler lines, which
    // occupy end-15 to end-1.
    for (long l = begin + 7; l < end - 15; ++l)
        code.ReplaceLine(l, "1: " + code.Lines(l, 1));
}

void Workload(benchmark::State& state) {
    const long modules = state.range(0);
    long lines = 0;
    for (auto _ : state) {
        // Building and parsing the modules is kept out of the timing; only the instrumentation
        // pass is measured.
        state.PauseTiming();
        auto mods = MakeModules(modules);
        lines = 0;
        for (auto& m : mods)
            lines += m->CountOfLines();
        state.ResumeTiming();
        for (auto& m : mods) {
            auto members = m->Members();
            for (long i = 1; i <= members->Count(); ++i) {
                const std::string name = members->Item(i)->Name();
                // All four procedure kinds, 0 to 3, are probed for every member, as the generator
                // does.
                for (long k = 0; k <= 3; ++k) {
                    auto kind = static_cast<vbide::vbext_ProcKind>(k);
                    if (Exists(*m, name, kind)) Instrument(*m, name, kind);
                }
            }
        }
    }
    state.counters["lines"] = static_cast<double>(lines);
    // The rate and invert flags turn lines × 1e-9 per iteration into elapsed seconds divided by
    // that value, which is nanoseconds per line.
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(lines) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Loading and saving, per line, for the same shapes.
void ParseAndSerialize(benchmark::State& state) {
    const long modules = state.range(0);
    std::vector<std::string> texts;
    const long procsPerModule = kTotalLines / kLinesPerProc / modules;
    for (long m = 0; m < modules; ++m)
        texts.push_back(MakeModule(procsPerModule, m * procsPerModule));
    for (auto _ : state) {
        for (const auto& t : texts) {
            auto f = host::SourceFile::Parse(t, "bench.bas");
            benchmark::DoNotOptimize(f.Serialize());
        }
    }
    // The per-line figure divides by kTotalLines, not by a counted total, so the two header lines
    // of each module are not included.
    state.counters["ns_per_line"] = benchmark::Counter(
        static_cast<double>(kTotalLines) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Workload)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(ParseAndSerialize)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
