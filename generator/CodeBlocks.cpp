/*
 * Builds the exact lines the generator inserts into modules and later searches for: marker lines
 * and their search keys from one shared marker word, the separator, the entry and handler blocks,
 * the quoted and unquoted name lists of the dump calls, and numbered lines. Each block comes back
 * as separate lines, top to bottom, with the caller's indent unit already applied inside them.
 */
#include "generator/CodeBlocks.h"

#include "shell/runtime/StringTable.h"
#include "util/modUtil.h"

#include <charconv>
#include <initializer_list>

namespace tnwk {

namespace {

// The word lacks the closing brackets, so the search key and the marker line both append ">>" and
// stay in step.
std::string_view MarkerWord(Marker m) {
    switch (m) {
    case Marker::BeginOnError:
        return "<<BEGIN_ONERROR_INS_LOC";
    case Marker::EndOnError:
        return "<<END_ONERROR_INS_LOC";
    case Marker::BeginErrorHandler:
        return "<<BEGIN_ERRORHANDLER_INS_LOC";
    case Marker::EndErrorHandler:
        return "<<END_ERRORHANDLER_INS_LOC";
    }
    // Only a value outside the four enumerators reaches here, giving an empty word.
    return {};
}

bool IsBeginMarker(Marker m) {
    return m == Marker::BeginOnError || m == Marker::BeginErrorHandler;
}

// The values list and the names list differ only in the quoting.
Text JoinNames(const Collection& names, std::string_view separator) {
    Text out;
    for (const Variant& name : names) {
        // The separator goes between names only: no names give empty text, and one name gives just
        // that name.
        if (!out.empty()) out += separator;
        out += name.ToText();
    }
    return out;
}

} // namespace

Text MarkerSearchKey(Marker m) {
    return Text(MarkerWord(m)) + ">>";
}

Text MarkerLine(Marker m) {
    // Appended in place: GCC 12's -Wrestrict misreads "literal" + Text&& at -O3.
    Text line = "'";
    line += MarkerWord(m);
    line += ">> ";
    line += LoadResString(IsBeginMarker(m) ? 20003 : 20004);
    return line;
}

Text SeparatorLine() {
    return "'" + Text(80, '-');
}

std::vector<Text> EntryBlockLines(const Text& component, const Text& displayName, bool useCallStack,
                                  const Text& tab) {
    std::vector<Text> lines;
    lines.push_back(MarkerLine(Marker::BeginOnError));
    lines.push_back(SeparatorLine());
    // Written in two halves so that this source never holds the statement
    // that the readers search for.
    lines.push_back(tab + "On Err" + "or Goto ErrorHandlerEx");
    if (useCallStack) {
        lines.push_back(tab + "Dim " + Text(kCallGuardVariable) + " As " +
                        Text(kCallGuardClassName));
        // The two 34s fill the %c slots as the double quotes around C![D]; component "Module1" and
        // name "Main" give EnterCall("Module1![Main]").
        lines.push_back(FormatString("%sSet %s = %s.EnterCall(%c%s![%s]%c)",
                                     {tab, Text(kCallGuardVariable), Text(kSupportFormName), 34,
                                      component, displayName, 34}));
    }
    lines.push_back(SeparatorLine());
    lines.push_back(MarkerLine(Marker::EndOnError));
    return lines;
}

Text NamesList(const Collection& names) {
    Text list = "\"";
    // With no names this still yields two quotes, an empty string literal.
    list += JoinNames(names, "\" , \"");
    list += '"';
    return list;
}

Text ValuesList(const Collection& names) {
    return JoinNames(names, " , ");
}

namespace {

// A line from its pieces, in one allocation.
Text Joined(std::initializer_list<std::string_view> pieces) {
    std::size_t size = 0;
    for (std::string_view p : pieces)
        size += p.size();
    Text line;
    line.reserve(size);
    for (std::string_view p : pieces)
        line += p;
    return line;
}

} // namespace

std::vector<Text> ErrorHandlerTextLines(const HandlerTextInput& in) {
    const std::string_view t = in.Tab;
    const std::string_view form = kSupportFormName;
    // A null pointer and an empty collection both leave out the dump calls, keeping the handler at
    // its 10 fixed lines.
    const bool dumpArguments = in.Arguments && in.Arguments->Count() > 0;
    const bool dumpVariables = in.Variables && in.Variables->Count() > 0;
    std::vector<Text> h;
    h.reserve(16);
    h.push_back(Joined({t, in.ExitString}));
    h.push_back(Text(kHandlerLabel));
    h.push_back(Joined({t, "With ", form}));
    if (dumpArguments) {
        h.push_back(Joined({t, t, "call .AddArgumentsNames (", NamesList(*in.Arguments), ")"}));
        h.push_back(Joined({t, t, "call .AddArgumentsValues (", ValuesList(*in.Arguments), ")"}));
    }
    // One indent unit, not two: the format has always been written this way.
    if (dumpVariables) {
        h.push_back(Joined({t, "call .AddVariablesNames (", NamesList(*in.Variables), ")"}));
        h.push_back(Joined({t, "call .AddVariablesValues (", ValuesList(*in.Variables), ")"}));
    }
    h.push_back(Joined(
        {t, t, "Select Case .DysplayMessage (\"", in.Component, "\", \"", in.DisplayName, "\")"}));
    h.push_back(Joined({t, t, "Case vbRetry"}));
    h.push_back(Joined({t, t, t, "Resume"}));
    h.push_back(Joined({t, t, "Case vbIgnore"}));
    h.push_back(Joined({t, t, t, "Resume Next"}));
    h.push_back(Joined({t, t, "End Select"}));
    h.push_back(Joined({t, "End With"}));
    return h;
}

Text NumberedLine(long number, std::string_view line) {
    char digits[24];
    // 24 characters hold any long's digits and sign with room left for the colon; 120 and "x = 1"
    // give "120:x = 1".
    char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    *end++ = ':';
    Text out;
    out.reserve(static_cast<std::size_t>(end - digits) + line.size());
    out.append(digits, end);
    out.append(line);
    return out;
}

} // namespace tnwk
