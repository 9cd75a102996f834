#include "platform/Startup.h"

#include "platform/Paths.h"

#include <atomic>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <locale.h>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tnwk::platform {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(utf8);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.string();
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

#if defined(__linux__) && defined(__GLIBC__)
namespace {

std::atomic<bool> gHeapPrepared{false};

// Marks the whole 2 MB pages inside [from, to) for transparent huge pages.
void MarkHugePages(std::uintptr_t from, std::uintptr_t to) {
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    from = (from + kHugePage - 1) & ~(kHugePage - 1);
    to &= ~(kHugePage - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace
#endif

void PrepareThreadHeap() {
#if defined(__linux__) && defined(__GLIBC__)
    if (!gHeapPrepared.load(std::memory_order_relaxed)) return;
    // A thread's heap holds at most 64 MB; this one block grows it to most
    // of that at once, and as the heap is never trimmed it stays grown for
    // the threads that take it over later. Untouched, it costs no memory.
    constexpr std::size_t kReserve = std::size_t{48} << 20;
    void* block = std::malloc(kReserve);
    if (!block) return;
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    MarkHugePages(from, from + kReserve);
    std::free(block);
#endif
}

void PrepareHeapForProjects() {
#if defined(__linux__) && defined(__GLIBC__)
    constexpr std::size_t kReserve = std::size_t{1} << 30;
    mallopt(M_MMAP_THRESHOLD, 64 << 20); // large blocks from the same heap
    mallopt(M_TRIM_THRESHOLD, -1);       // what a run freed, the next one reuses
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    gHeapPrepared.store(true, std::memory_order_relaxed);
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* first = std::malloc(1 << 20); // grows the heap by the pad
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    mallopt(M_TOP_PAD, 128 << 10); // later growth, if any, in ordinary steps
    if (!first) return;
    // Where the system refused the reserve, malloc mapped the block elsewhere
    // and the heap did not grow: it is then left as it is.
    if (after - before >= kReserve) MarkHugePages(before, after);
    std::free(first);
#endif
}

bool IsAbsolutePathHere(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

namespace {

char FoldAsciiByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string FoldFileNameCase(std::string_view utf8) {
    static locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    out.reserve(utf8.size());
    mbstate_t st{};
    size_t i = 0;
    while (i < utf8.size()) {
        wchar_t wc = 0;
        const locale_t old = loc ? ::uselocale(loc) : nullptr;
        const size_t len = loc ? ::mbrtowc(&wc, utf8.data() + i, utf8.size() - i, &st) : 0;
        if (len == static_cast<size_t>(-1) || len == static_cast<size_t>(-2) || len == 0) {
            if (loc) ::uselocale(old);
            out += FoldAsciiByte(utf8[i]);
            ++i;
            st = mbstate_t{};
            continue;
        }
        wc = static_cast<wchar_t>(::towlower_l(static_cast<wint_t>(wc), loc));
        char buf[MB_LEN_MAX];
        mbstate_t ws{};
        const size_t w = ::wcrtomb(buf, wc, &ws);
        ::uselocale(old);
        if (w == static_cast<size_t>(-1))
            out.append(utf8.substr(i, len));
        else
            out.append(buf, w);
        i += len;
    }
    return out;
}

} // namespace tnwk::platform
