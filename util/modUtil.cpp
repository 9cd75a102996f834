/*
 * Text and path helpers that keep going after a run-time error. Each one wraps its risky steps in
 * an ErrorTrap named after module "modUtil" and the procedure, so an error is reported through the
 * support form. The answer then decides whether the step is skipped, retried, or the procedure
 * ends with what it has built so far. Format does the work for both FormatString overloads: it
 * scans the format once, keeps a one-character directive state and consumes arguments in order.
 * GetAppPath builds on GetPathWithBarra, and ToPosixPath uses no trap at all.
 */
#include "util/modUtil.h"

#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"

#include <algorithm>

namespace tnwk {

namespace {

// The module name that every ErrorTrap in this file reports under.
constexpr const char* kModule = "modUtil";

// Appends a value's text form without copying a text value first.
void AppendText(Text& out, const Variant& v) {
    if (v.kind() == Variant::Kind::String)
        out += v.AsText();
    else
        out += v.ToText();
}

Text Format(const Text& format, const Variant* args, std::size_t count) {
    ErrorTrap trap(kModule, "Function FormatString");
    Text result;
    // Room for the format plus about 16 characters per argument; this is only a reservation, and
    // the text grows past it when needed.
    result.reserve(format.size() + 16 * count);
    std::size_t next = 0;
    bool directive = false;
    for (const char ch : format) {
        // Once an answer has ended the procedure, the rest of the format is dropped and the
        // partial text is returned.
        if (trap.Left()) break;
        if (!directive) {
            if (ch == '%')
                directive = true;
            else
                result += ch;
            continue;
        }
        // A '%' as the last character leaves directive set when the loop ends, so it adds nothing.
        directive = false;
        if (ch != 's' && ch != 'd' && ch != 'c') {
            result += ch; // "%%" and any other letter stand for themselves
            continue;
        }
        if (next >= count) continue; // no argument left: nothing stands in its place
        const Variant& arg = args[next];
        trap([&] {
            if (arg.IsNull()) return;
            if (ch != 'c') {
                AppendText(result, arg);
                return;
            }
            const long code = arg.ToLong(); // rounds halves to even
            // Codes outside 0..255 raise error 5; with Ignore nothing is added, so "ab%cde" with
            // 256 gives "abde".
            if (code < 0 || code > 255) RaiseError(5);
            result += static_cast<char>(static_cast<unsigned char>(code));
        });
        ++next; // consumed even when the answer was Ignore
    }
    return result;
}

} // namespace

Text FormatString(const Text& format, std::initializer_list<Variant> args) {
    return Format(format, args.begin(), args.size());
}

Text FormatString(const Text& format, const std::vector<Variant>& args) {
    return Format(format, args.data(), args.size());
}

Text LinesCollecttionToString(const Collection& list, const Text& separator) {
    ErrorTrap trap(kModule, "Function LinesCollecttionToString");
    Text result;
    long count = 0;
    trap([&] { count = list.Count(); });
    // If Count fails, count stays 0 and the loop below adds nothing.
    result.reserve(static_cast<std::size_t>(count) * (24 + separator.size()));
    for (long i = 1; i <= count && !trap.Left(); ++i) {
        trap([&] { AppendText(result, list.Item(i)); });
        // The count is read again: the last item is the one at the list's end now.
        trap([&] {
            if (i != list.Count()) result += separator;
        });
    }
    return result;
}

void ClearCollection(Collection* list) {
    ErrorTrap trap(kModule, "Sub ClearCollection");
    if (!list) return;
    long count = 0;
    trap([&] { count = list->Count(); });
    // Removing from the end keeps the indexes still to be removed valid; going up from 1 against a
    // fixed count would shift items out from under it.
    for (long i = count; i >= 1 && !trap.Left(); --i)
        trap([&] { list->Remove(i); });
}

Text GetPathWithBarra(const Text& path) {
    ErrorTrap trap(kModule, "Function GetPathWithBarra");
    Text result;
    trap([&] {
        const std::size_t first = path.find_first_not_of(' ');
        // Only spaces are trimmed: "  C:\dir  " becomes "C:\dir", and an all-space path becomes
        // empty.
        result = first == Text::npos ? Text()
                                     : path.substr(first, path.find_last_not_of(' ') - first + 1);
    });
    trap([&] {
        // An empty result also gets the backslash, so "" gives "\".
        if (result.empty() || result.back() != '\\') result += '\\';
    });
    return result;
}

Text GetAppPath() {
    ErrorTrap trap(kModule, "Function GetAppPath");
    Text result;
    trap([&] { result = GetPathWithBarra(App().Path); });
    return result;
}

Text ToPosixPath(const Text& basicPath) {
    Text out = basicPath;
    // A doubled backslash becomes a doubled slash, since each one is replaced on its own.
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace tnwk
