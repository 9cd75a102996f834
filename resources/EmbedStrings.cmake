# Writes OUT, a C++ source that embeds the text file IN verbatim as a raw string
# literal and parses it at compile time (StringTableData.h).
#   cmake -DIN=strings.tsv -DOUT=StringsData.cpp -P EmbedStrings.cmake
file(READ "${IN}" content)
string(FIND "${content}" ")tnwk_tsv\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${IN} contains the raw-string delimiter )tnwk_tsv\"")
endif()
file(WRITE "${OUT}.tmp" "// Generated from ${IN}; edit that file instead.
#include \"resources/StringTableData.h\"

namespace tnwk::resources {
namespace {
constexpr std::string_view kTsv = R\"tnwk_tsv(${content})tnwk_tsv\";
constexpr auto kEntries = ParseEntries<CountEntries(kTsv)>(kTsv);
} // namespace

std::span<const StringEntry> StringEntries() { return kEntries; }
} // namespace tnwk::resources
")
file(RENAME "${OUT}.tmp" "${OUT}")
