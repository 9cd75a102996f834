#include "support_form/ErrorLogReader.h"

#include "shell/runtime/LinesOf.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace tnwk {

namespace {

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

bool ToLong(std::string_view s, long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

LoggedValue ValueOf(std::string_view line) {
    // "name = value", "name() = (a , b)" or "name: Missing".
    const auto eq = line.find(" = ");
    if (eq != std::string_view::npos)
        return {std::string(line.substr(0, eq)), std::string(line.substr(eq + 3))};
    const auto colon = line.rfind(": ");
    if (colon != std::string_view::npos)
        return {std::string(line.substr(0, colon)), std::string(line.substr(colon + 2))};
    return {std::string(line), {}};
}

} // namespace

std::vector<LoggedReport> ReadErrorLog(std::string_view text, const std::string& file) {
    const std::vector<std::string_view> lines = LinesOf(text);
    std::vector<LoggedReport> reports;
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
            if (line.substr(0, kStart.size()) == kStart) break; // the next report began
            if (line == "End Details") {
                ended = true;
                ++i;
                break;
            }
            std::string_view t = TrimLeft(line);
            if (t.empty()) continue;
            if (line.substr(0, 3) == "On " && r.Time.empty() && !number) {
                r.Time = std::string(line.substr(3));
            } else if (TakePrefix(t, "Number: ")) {
                number = ToLong(t, r.Number);
            } else if (TakePrefix(t, "Description: ")) {
                r.Description = std::string(t);
            } else if (TakePrefix(t, "Source: ")) {
                r.Source = std::string(t);
            } else if (TakePrefix(t, "Line of Procedure: ")) {
                ToLong(t, r.ProcedureLine);
            } else if (TakePrefix(t, "LastDllError: ")) {
                ToLong(t, r.LastDllError);
            } else if (TakePrefix(t, "Procedure [")) {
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

std::vector<LoggedPlace> SummarizeErrorLog(const std::vector<LoggedReport>& reports) {
    std::vector<LoggedPlace> places;
    std::map<std::tuple<std::string, std::string, long>, std::size_t> index;
    for (const LoggedReport& r : reports) {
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
        }
        LoggedPlace& p = places[it->second];
        ++p.Count;
        p.LastTime = r.Time;
        p.Last = &r;
        const std::pair<long, std::string> error{r.Number, r.Description};
        if (std::find(p.Errors.begin(), p.Errors.end(), error) == p.Errors.end())
            p.Errors.push_back(error);
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const LoggedPlace& a, const LoggedPlace& b) { return a.Count > b.Count; });
    return places;
}

} // namespace tnwk
