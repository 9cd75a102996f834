// The tokenizers on arbitrary text: the add-in's word tokenizer in each of its
// modes, forwards and backwards, and the host's line scanner, statement
// splitter and classifier line by line. Property: no crash, no hang (the
// word scan moves on at every token).
#include "analysis/clsParser.h"
#include "host/Statement.h"
#include "host/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    tnwk::clsParser parser;
    parser.SetRemoveComments((mode & 1) != 0);
    parser.SetDontSeeUnderscore((mode & 2) != 0);
    parser.SetData(text);
    if (mode & 4) parser.SetIncrement(-1);
    std::size_t steps = 0;
    while (!parser.EOT()) {
        const std::string_view token = parser.NextToken();
        if (token.size() > text.size() + 1) std::abort();
        if (++steps > 2 * text.size() + 4) std::abort(); // the scan must move
    }

    using namespace tnwk::host;
    Carry carry = Carry::None;
    bool atStart = true;
    std::string code;
    for (const RawLine& line : SplitLines(text)) {
        carry = ScanPhysicalLine(line.Text, carry, atStart, &code);
        if (carry != Carry::None) {
            code += ' ';
            continue;
        }
        DirectiveKind directive = DirectiveKind::None;
        HeaderInfo header;
        ClassifyCode(code, &directive, &header);
        for (const auto& statement : SplitStatements(code))
            for (const Token& t : statement)
                StripTypeSuffix(t.text);
        code.clear();
    }
    return 0;
}
