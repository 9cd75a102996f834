#include "analysis/NameScanner.h"

#include "analysis/Declaration.h"
#include "analysis/clsParser.h"
#include "shell/runtime/LinesOf.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace tnwk {

namespace {

// Forward tokens are views into the parser's Data and stay valid while it
// scans the same text, so T and N need no copies.
using Token = std::string_view;

constexpr Token kQuote = "\"";

// The name step shared by both machines (T is the name). N becomes the token
// after the name, with array bounds skipped; after "As", N is the name and T
// the type word, and T is set back to the name when it is taken.
bool NameStep(clsParser& p, Token& t, Token& n, bool bUnknowTypes) {
    n = p.NextToken();
    if (n == "(") {
        // Ends at the end of the text too, where only empty tokens are left.
        do {
            n = p.NextToken();
        } while (n != ")" && !n.empty());
        n = p.NextToken();
    }
    if (n != "As") return true;
    n = t;
    t = p.NextToken();
    const bool taken = bUnknowTypes || IsDumpableType(t);
    if (taken) t = n;
    return taken;
}

void ScanOneHeader(clsParser& p, std::string_view header, bool bUnknowTypes,
                   std::vector<Token>& out) {
    enum class State { BeforeList, ExpectingName, NameFound, AfterArgument };
    State state = State::BeforeList;
    bool inString = false;
    long depth = 0; // parentheses open inside a default value
    Token n;
    p.SetCode(header);
    for (Token t = p.NextToken(); !t.empty(); t = p.NextToken()) {
        // A default value's string literal holds no names, whatever commas it has.
        if (t == kQuote) {
            inString = !inString;
            continue;
        }
        if (inString) continue;
        // Nor do its parentheses: "= (40 + 2)" neither opens a list of names
        // nor ends the argument list.
        if (state == State::AfterArgument) {
            if (t == "(") {
                ++depth;
                continue;
            }
            if (depth > 0) {
                if (t == ")") --depth;
                continue;
            }
        }
        bool again = true;
        while (again) {
            again = false;
            switch (state) {
            case State::BeforeList:
                break;
            case State::ExpectingName:
                if (t == "ParamArray" || t == "ByVal" || t == "ByRef" || t == "Optional") break;
                if (t == ")") return;
                state = State::NameFound;
                again = true;
                break;
            case State::NameFound: {
                const bool taken = NameStep(p, t, n, bUnknowTypes);
                if (taken) {
                    out.push_back(t);
                    t = n;
                    again = true;
                }
                state = State::AfterArgument;
                break;
            }
            case State::AfterArgument:
                if (t == ",")
                    state = State::ExpectingName;
                else if (t == ")")
                    return;
                break;
            }
        }
        if (t == "(" || t == "," || t == "As") state = State::ExpectingName;
    }
}

// The header statements of a declaration: one normally, one per branch when
// the declaration spans a conditional block. Directive, comment and blank
// lines separate them.
std::vector<std::string_view> HeaderStatements(std::string_view prototype) {
    std::vector<std::string_view> headers;
    std::size_t start = std::string_view::npos; // of the header being collected
    std::size_t pos = 0;
    while (pos <= prototype.size()) {
        std::size_t eol = prototype.find('\n', pos);
        if (eol == std::string_view::npos) eol = prototype.size();
        const std::string_view line = prototype.substr(pos, eol - pos);
        const bool inHeader = start != std::string_view::npos;
        if (!inHeader && DirectiveOfLine(line) == Directive::None && !IsBlankOrCommentLine(line))
            start = pos;
        if (start != std::string_view::npos && !IsContinuedLine(line)) {
            headers.push_back(prototype.substr(start, eol - start));
            start = std::string_view::npos;
        }
        pos = eol + 1;
    }
    if (start != std::string_view::npos) headers.push_back(prototype.substr(start));
    return headers;
}

} // namespace

bool IsDumpableType(std::string_view type) {
    static constexpr std::array<std::string_view, 11> kTypes = {
        "Byte", "Boolean",  "Integer", "Long",    "Single", "Double",
        "Date", "Currency", "Decimal", "Variant", "String"};
    return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

void ScanArguments(std::string_view prototype, bool bUnknowTypes, Collection& out) {
    const std::vector<std::string_view> headers = HeaderStatements(prototype);
    if (headers.empty()) return;
    // One parser per header: the names found are views into its Data.
    std::vector<clsParser> parsers(headers.size());
    std::vector<std::vector<Token>> names(headers.size());
    for (std::size_t i = 0; i < headers.size(); ++i)
        ScanOneHeader(parsers[i], BlanksForTabs(headers[i]), bUnknowTypes, names[i]);
    for (Token name : names[0]) {
        const bool everywhere = std::all_of(names.begin() + 1, names.end(), [&](const auto& other) {
            return std::find(other.begin(), other.end(), name) != other.end();
        });
        if (everywhere) out.Add(Text(name));
    }
}

void ScanVariables(std::string_view text, bool bUnknowTypes, Collection& out) {
    enum class State {
        Code,
        ExpectingName,
        NameFound,
        AfterName,
        AfterDeclaration,
        QuoteOpened,
        QuoteClosedAtOnce,
        InString,
    };
    // Only a "Dim" or "Static" token starts a declaration, and every token
    // is a piece of the text: without either word there is nothing to find.
    if (text.find("Dim") == std::string_view::npos && text.find("Static") == std::string_view::npos)
        return;
    State state = State::Code;
    Token n;
    clsParser p;
    p.SetCode(text, true);
    // In plain code only a quote or a "Dim" or "Static" token changes the
    // state (a quote closed at once is plain code for what follows), and in
    // a string only a quote does: the tokens before the next place one of
    // them could stand are passed over unread. Each place is looked for
    // again only once the scan has passed it, so the whole text is searched
    // once for each.
    const std::string& data = p.Data();
    constexpr std::size_t kNone = std::string_view::npos;
    std::size_t quoteAt = data.find('"'), dimAt = data.find("Dim"), staticAt = data.find("Static");
    const auto nextToken = [&]() -> Token {
        const bool plain = (state == State::Code || state == State::QuoteClosedAtOnce) &&
                           n != "Dim" && n != "Static";
        if ((plain || state == State::InString) && !p.EOT()) {
            const auto from = static_cast<std::size_t>(p.Pos() - 1);
            if (quoteAt != kNone && quoteAt < from) quoteAt = data.find('"', from);
            if (state == State::InString) {
                p.SkipToTokenHolding(quoteAt);
            } else {
                if (dimAt != kNone && dimAt < from) dimAt = data.find("Dim", from);
                if (staticAt != kNone && staticAt < from) staticAt = data.find("Static", from);
                p.SkipToTokenHolding(std::min({quoteAt, dimAt, staticAt}));
            }
        }
        return p.NextToken();
    };
    for (Token t = nextToken(); !t.empty(); t = nextToken()) {
        bool again = true;
        bool closingTest = true;
        while (again) {
            again = false;
            switch (state) {
            case State::Code:
                if (t == kQuote) state = State::QuoteOpened;
                break;
            case State::ExpectingName:
                if (t == ")") {
                    state = State::Code;
                } else {
                    state = State::NameFound;
                    again = true;
                }
                break;
            case State::NameFound:
                if (NameStep(p, t, n, bUnknowTypes)) {
                    out.Add(Text(t));
                    again = true;
                } else {
                    n = {};
                }
                state = State::AfterName;
                break;
            case State::AfterName:
                state = t == "," || n == "," ? State::ExpectingName : State::AfterDeclaration;
                break;
            case State::AfterDeclaration:
                state = t == "," || n == "," ? State::ExpectingName : State::Code;
                break;
            case State::QuoteOpened:
                if (t == kQuote) {
                    state = State::QuoteClosedAtOnce;
                } else {
                    state = State::InString;
                    closingTest = false;
                }
                break;
            case State::QuoteClosedAtOnce:
                if (t == kQuote) {
                    state = State::QuoteOpened;
                } else {
                    state = State::Code;
                    again = true;
                }
                break;
            case State::InString:
                if (t == kQuote)
                    state = State::Code;
                else
                    closingTest = false;
                break;
            }
        }
        if (closingTest && (t == "Dim" || t == "Static" || n == "Dim" || n == "Static"))
            state = State::ExpectingName;
    }
}

namespace {

// The names a run of lines declares whichever branches are compiled. Stops
// before the #ElseIf, #Else or #End If that closes no #If of the run.
//
// Nested blocks are followed with a stack of their own, not by recursion: a
// procedure may nest #If blocks as deep as its lines allow.
std::set<Text> AlwaysDeclared(const std::vector<std::string_view>& lines, std::size_t& i,
                              bool bUnknowTypes) {
    // A run of lines outside nested blocks (the whole text, or one branch):
    // its own code, and the names its finished nested blocks always declare.
    struct Run {
        std::string Code;
        std::set<Text> Names;
    };
    // An #If block under way: the names each finished branch always declares.
    struct Block {
        std::vector<std::set<Text>> Branches;
        bool HasElse = false;
    };
    const auto finish = [&](Run& run) {
        Collection found;
        ScanVariables(run.Code, bUnknowTypes, found);
        for (const Variant& v : found)
            run.Names.insert(v.ToText());
        return std::move(run.Names);
    };
    std::vector<Run> runs(1);
    std::vector<Block> blocks; // blocks[k] opened inside runs[k]
    for (;;) {
        const Directive d = i < lines.size() ? DirectiveOfLine(lines[i]) : Directive::None;
        const bool runEnds = i >= lines.size() || d == Directive::ElseIf || d == Directive::Else ||
                             d == Directive::EndIf;
        if (!runEnds) {
            if (d == Directive::If) {
                blocks.emplace_back();
                runs.emplace_back();
            } else if (d == Directive::None) {
                runs.back().Code.append(lines[i]);
                runs.back().Code += "\r\n";
            }
            ++i;
            continue;
        }
        // The run closes a branch of the innermost block, or is the text's own.
        std::set<Text> names = finish(runs.back());
        if (blocks.empty()) return names;
        runs.pop_back();
        Block& block = blocks.back();
        block.Branches.push_back(std::move(names));
        if (d == Directive::ElseIf || d == Directive::Else) {
            block.HasElse = block.HasElse || d == Directive::Else;
            ++i;
            runs.emplace_back();
            continue;
        }
        if (d == Directive::EndIf) ++i;
        // Without an #Else, every branch may be off.
        if (block.HasElse) {
            for (const Text& name : block.Branches[0]) {
                const bool everywhere = std::all_of(
                    block.Branches.begin() + 1, block.Branches.end(),
                    [&](const std::set<Text>& other) { return other.count(name) != 0; });
                if (everywhere) runs.back().Names.insert(name);
            }
        }
        blocks.pop_back();
    }
}

} // namespace

void ScanUnconditionalVariables(std::string_view text, bool bUnknowTypes, Collection& out) {
    Collection all;
    ScanVariables(text, bUnknowTypes, all);
    // Without a directive there are no branches (the common case): each name once.
    if (text.find('#') == std::string_view::npos) {
        std::set<Text> added;
        for (const Variant& v : all)
            if (added.insert(v.ToText()).second) out.Add(v);
        return;
    }
    const std::vector<std::string_view> lines = LinesOf(text);
    std::set<Text> always;
    for (std::size_t i = 0; i < lines.size();) {
        std::set<Text> part = AlwaysDeclared(lines, i, bUnknowTypes);
        always.insert(part.begin(), part.end());
        if (i < lines.size()) ++i; // an #Else or #End If without its #If
    }
    std::set<Text> added;
    for (const Variant& v : all) {
        const Text name = v.ToText();
        if (always.count(name) && added.insert(name).second) out.Add(name);
    }
}

Text StatementsAfterDeclaration(std::string_view prototype) {
    // A declaration that spans a conditional block ends on its "#End If".
    if (HeaderStatements(prototype).size() != 1) return {};
    clsParser p;
    p.SetCode(prototype);
    long depth = 0;
    bool inString = false;
    for (Token t = p.NextToken(); !t.empty(); t = p.NextToken()) {
        if (t == kQuote) inString = !inString;
        if (inString) continue;
        if (t == "(")
            ++depth;
        else if (t == ")")
            --depth;
        else if (t == ":" && depth <= 0) {
            return p.Data().substr(static_cast<std::size_t>(p.Pos() - 1));
        }
    }
    return {};
}

} // namespace tnwk
