/*
 * Turns an error log's text back into reports and sums them up by place. ReadErrorLog walks the
 * lines once, opening a report at each line starting with kStart and filling it from trimmed lines
 * until End Details or the next start line, then records what the report lacks as its damage.
 * SummarizeErrorLog parses each report's time, infers the log's day and month order from all of
 * them, and groups whole reports by module, procedure and procedure line. Each place's Last points
 * into the given reports vector, so places are usable only while that vector stays unchanged.
 */
#include "support_form/ErrorLogReader.h"

#include "shell/runtime/LinesOf.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace tnwk {

namespace {

// Matched only at a line's start; the rest of that line is taken as the project name.
constexpr std::string_view kStart = "Runtime Error in Project:";

std::string_view TrimLeft(std::string_view s) {
    const auto at = s.find_first_not_of(' ');
    return at == std::string_view::npos ? std::string_view() : s.substr(at);
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    return true;
}

// Succeeds only when the whole view is one number, so "" and "12 " fail; on failure from_chars
// leaves out unchanged, and the field keeps its earlier value.
bool ToLong(std::string_view s, long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The first " = " wins, so "x = a = b" gives name "x" and value "a = b", and only such a value is
// unescaped; otherwise the last ": " splits, and a line with neither is all name with an empty
// value.
LoggedValue ValueOf(std::string_view line) {
    // "name = value", "name() = (a , b)" or "name: Missing".
    const auto eq = line.find(" = ");
    if (eq != std::string_view::npos)
        return {std::string(line.substr(0, eq)), UnescapeLogText(line.substr(eq + 3))};
    const auto colon = line.rfind(": ");
    if (colon != std::string_view::npos)
        return {std::string(line.substr(0, colon)), std::string(line.substr(colon + 2))};
    return {std::string(line), {}};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// Bytes from 0x20 up pass unchanged. Example: byte 0x1B becomes "\x1B", its nibbles 1 and 11
// picking '1' and 'B' from kHex.
std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    static const char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// "\x" needs two hex digits inside the text, so a short "\x4" at the end is copied as it stands;
// any other unknown escape emits the backslash and leaves the next character to the next
// iteration.
std::string UnescapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const char n = text[i + 1];
        if (n == '\\' || n == 'r' || n == 'n' || n == 't') {
            out += n == '\\' ? '\\' : n == 'r' ? '\r' : n == 'n' ? '\n' : '\t';
            ++i;
        } else if (n == 'x' && i + 3 < text.size() && HexDigit(text[i + 2]) >= 0 &&
                   HexDigit(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<LoggedReport> ReadErrorLog(std::string_view text, const std::string& file) {
    const std::vector<std::string_view> lines = LinesOf(text);
    std::vector<LoggedReport> reports;
    // The inner loop advances i: it stops on the next start line, so the outer loop opens that
    // report, or it steps past End Details.
    for (std::size_t i = 0; i < lines.size();) {
        std::string_view first = lines[i];
        if (!TakePrefix(first, kStart)) {
            ++i;
            continue;
        }
        LoggedReport r;
        r.File = file;
        r.Line = static_cast<long>(i) + 1;
        r.Project = std::string(first);
        bool number = false, procedure = false, ended = false;
        enum class List { None, Arguments, Variables, CallStack } list = List::None;
        for (++i; i < lines.size(); ++i) {
            std::string_view line = lines[i];
            // A new start line ends this report without End Details, which marks it cut short.
            if (line.substr(0, kStart.size()) == kStart) break; // the next report began
            if (line == "End Details") {
                ended = true;
                ++i;
                break;
            }
            std::string_view t = TrimLeft(line);
            if (t.empty()) continue;
            // Only the first unindented "On " line before a Number line sets the time; a later one
            // falls through to the other checks.
            if (line.substr(0, 3) == "On " && r.Time.empty() && !number) {
                r.Time = std::string(line.substr(3));
            } else if (TakePrefix(t, "Number: ")) {
                // A Number line that does not parse makes the report damaged, even after one that
                // did.
                number = ToLong(t, r.Number);
            } else if (TakePrefix(t, "Description: ")) {
                r.Description = UnescapeLogText(t);
            } else if (TakePrefix(t, "Source: ")) {
                r.Source = UnescapeLogText(t);
            } else if (TakePrefix(t, "Line of Procedure: ")) {
                ToLong(t, r.ProcedureLine);
            } else if (TakePrefix(t, "LastDllError: ")) {
                ToLong(t, r.LastDllError);
            } else if (TakePrefix(t, "Procedure [")) {
                // Example: t is "Function Divide] in Module [modMath]"; close is 15, the module
                // starts 13 characters later, past "] in Module [", and t.size() - close - 14 = 36
                // - 29 = 7 characters drop the final ']', giving "modMath".
                const auto close = t.find("] in Module [");
                if (close != std::string_view::npos && t.back() == ']') {
                    r.Procedure = std::string(t.substr(0, close));
                    r.Module = std::string(t.substr(close + 13, t.size() - close - 14));
                    procedure = true;
                }
            } else if (t == "Arguments:") {
                list = List::Arguments;
            } else if (t == "Variables:") {
                list = List::Variables;
            } else if (t == "Call Stack:") {
                list = List::CallStack;
            } else if (list == List::Arguments) {
                r.Arguments.push_back(ValueOf(t));
            } else if (list == List::Variables) {
                r.Variables.push_back(ValueOf(t));
            } else if (list == List::CallStack) {
                r.CallStack.emplace_back(t.substr(t.front() == '>' ? 1 : 0));
            }
        }
        // One reason is kept: a missing End Details outranks a missing number, which outranks a
        // missing procedure line.
        if (!ended)
            r.Damage = "cut short before its End Details line";
        else if (!number)
            r.Damage = "no error number";
        else if (!procedure)
            r.Damage = "no procedure line";
        reports.push_back(std::move(r));
    }
    return reports;
}

namespace {

// The numbers of a report's "On" line: a date (day, month and year in the
// locale's order, or year first) and a time of day (with AM or PM on a
// 12-hour clock). Either may be missing.
struct Stamp {
    long Date[3] = {0, 0, 0};
    bool HasDate = false;
    bool YearFirst = false;
    long Seconds = 0; // of the day
    bool Valid = false;
};

// Example: "3/14/2024 2:05:09 PM" gives date 3, 14, 2024 (runs away from ':') and time 2, 5, 9
// (runs touching ':'); PM makes the hour 14, so Seconds is 14 * 3600 + 5 * 60 + 9 = 50709. A date
// count other than 0 or 3, a time count other than 0, 2 or 3, or no numbers at all leaves the
// stamp invalid.
Stamp StampOf(std::string_view text) {
    Stamp st;
    std::vector<long> date, time;
    std::vector<std::size_t> dateDigits;
    bool pm = false, am = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            const std::size_t begin = i;
            long n = 0;
            // A run is cut after 9 digits so n fits a 32-bit long; the remaining digits start a
            // new number.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - begin < 9)
                n = n * 10 + (text[i++] - '0');
            const char after = i < text.size() ? text[i] : ' ';
            const char before = begin > 0 ? text[begin - 1] : ' ';
            if (after == ':' || before == ':') {
                time.push_back(n);
            } else {
                date.push_back(n);
                dateDigits.push_back(i - begin);
            }
        } else {
            if ((c == 'P' || c == 'p') && i + 1 < text.size() && (text[i + 1] | 0x20) == 'm')
                pm = true;
            if ((c == 'A' || c == 'a') && i + 1 < text.size() && (text[i + 1] | 0x20) == 'm')
                am = true;
            ++i;
        }
    }
    if (date.size() != 3 && !date.empty()) return st;
    if (time.size() != 2 && time.size() != 3 && !time.empty()) return st;
    if (date.empty() && time.empty()) return st;
    if (date.size() == 3) {
        st.HasDate = true;
        // Four digits first, as in 2024-03-14, means year, month, day.
        st.YearFirst = dateDigits[0] == 4;
        for (int k = 0; k < 3; ++k)
            st.Date[k] = date[static_cast<std::size_t>(k)];
    }
    if (!time.empty()) {
        long h = time[0];
        if (pm && h < 12) h += 12;
        // 12 AM is hour 0; 12 PM stays 12, since only hours below 12 get 12 added.
        if (am && h == 12) h = 0;
        st.Seconds = h * 3600 + time[1] * 60 + (time.size() == 3 ? time[2] : 0);
    }
    st.Valid = true;
    return st;
}

// A number that orders the stamps; the month comes first in a date when
// monthFirst (the locale's order, found from all the reports read).
long long OrderOf(const Stamp& st, bool monthFirst) {
    long year = 0, month = 0, day = 0;
    if (st.HasDate) {
        if (st.YearFirst) {
            year = st.Date[0], month = st.Date[1], day = st.Date[2];
        } else {
            year = st.Date[2];
            month = monthFirst ? st.Date[0] : st.Date[1];
            day = monthFirst ? st.Date[1] : st.Date[0];
        }
        if (year < 100) year += year < 30 ? 2000 : 1900;
    }
    // The 100000 slot exceeds a day's 86400 seconds, so fields never spill: 2024-03-14 at 50709
    // seconds gives 2024031450709. A time without a date has year 0 and orders before every dated
    // stamp.
    return ((static_cast<long long>(year) * 100 + month) * 100 + day) * 100000 + st.Seconds;
}

} // namespace

std::vector<LoggedPlace> SummarizeErrorLog(const std::vector<LoggedReport>& reports) {
    // Each report's place in time. Day and month are told apart by the
    // reports themselves: a first number above 12 is a day, a second one a
    // month's day; neither (or both) leaves the run time's default, month first.
    std::vector<Stamp> stamps;
    stamps.reserve(reports.size());
    // Damaged reports are stamped too, so stamps[k] matches reports[k] below and they count toward
    // the day and month order.
    bool dayFirstSeen = false, monthFirstSeen = false;
    for (const LoggedReport& r : reports) {
        stamps.push_back(StampOf(r.Time));
        const Stamp& st = stamps.back();
        if (!st.Valid || !st.HasDate || st.YearFirst) continue;
        dayFirstSeen = dayFirstSeen || st.Date[0] > 12;
        monthFirstSeen = monthFirstSeen || st.Date[1] > 12;
    }
    // Day first only when some first number exceeds 12 and no second one does: "14/3/2024" alone
    // switches it.
    const bool monthFirst = !(dayFirstSeen && !monthFirstSeen);
    struct Span {
        long long First = 0, Last = 0;
        bool Dated = false;
    };
    std::vector<Span> spans;

    std::vector<LoggedPlace> places;
    std::map<std::tuple<std::string, std::string, long>, std::size_t> index;
    for (std::size_t k = 0; k < reports.size(); ++k) {
        const LoggedReport& r = reports[k];
        if (!r.Damage.empty()) continue;
        const auto key = std::make_tuple(r.Module, r.Procedure, r.ProcedureLine);
        auto [it, added] = index.emplace(key, places.size());
        if (added) {
            LoggedPlace p;
            p.Module = r.Module;
            p.Procedure = r.Procedure;
            p.ProcedureLine = r.ProcedureLine;
            p.FirstTime = r.Time;
            places.push_back(std::move(p));
            spans.emplace_back();
        }
        LoggedPlace& p = places[it->second];
        Span& span = spans[it->second];
        ++p.Count;
        // By the reports' dates where they can be read (logs given in any
        // order, a clock that went back), else in the order they were read.
        if (stamps[k].Valid) {
            const long long at = OrderOf(stamps[k], monthFirst);
            // Strict < keeps the earlier-read of equal stamps as the first; >= below makes the
            // later-read one the last.
            if (!span.Dated || at < span.First) {
                span.First = at;
                p.FirstTime = r.Time;
            }
            if (!span.Dated || at >= span.Last) {
                span.Last = at;
                p.LastTime = r.Time;
                p.Last = &r;
            }
            span.Dated = true;
        } else if (!span.Dated) {
            p.LastTime = r.Time;
            p.Last = &r;
        }
        // Each number and description pair is kept once, in the order first met.
        const std::pair<long, std::string> error{r.Number, r.Description};
        if (std::find(p.Errors.begin(), p.Errors.end(), error) == p.Errors.end())
            p.Errors.push_back(error);
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const LoggedPlace& a, const LoggedPlace& b) { return a.Count > b.Count; });
    return places;
}

} // namespace tnwk
