/*
 * Converts text between a named code page and UTF-8 with the Windows conversion calls.
 * CodePageNumber first turns the name into a Windows code page number, where 0 means unknown and
 * every public entry treats it as failure. Convert always passes through UTF-16: ToWide decodes
 * the bytes and FromWide encodes the result. If either step fails, the result is nullopt rather
 * than altered text. IsKnownCodePage also asks the system whether that number is installed.
 */
#include "platform/CodePages.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cctype>

namespace tnwk::platform {

namespace {

// The Windows code page for a name as iconv spells it. Numbers stand for
// themselves after "CP", "WINDOWS-", "IBM" or "MS"; the rest are the usual
// names of the Windows code pages VB6 projects are written in.
UINT CodePageNumber(std::string name) {
    // Upper-casing and turning "_" into "-" let "shift_jis", "Shift-JIS" and "SHIFT_JIS" all match
    // the single alias "SHIFT-JIS".
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (char& c : name)
        if (c == '_') c = '-';
    struct Alias {
        const char* Name;
        UINT Number;
    };
    static const Alias kAliases[] = {
        {"UTF-8", CP_UTF8},  {"UTF8", CP_UTF8},    {"SHIFT-JIS", 932},   {"SJIS", 932},
        {"MS-KANJI", 932},   {"WINDOWS-31J", 932}, {"GBK", 936},         {"GB2312", 936},
        {"EUC-CN", 936},     {"BIG5", 950},        {"BIG-5", 950},       {"UHC", 949},
        {"EUC-KR", 51949},   {"KOI8-R", 20866},    {"KOI8-U", 21866},    {"ASCII", 20127},
        {"US-ASCII", 20127}, {"LATIN1", 28591},    {"MACINTOSH", 10000}, {"TIS-620", 874},
        {"GB18030", 54936},
    };
    for (const Alias& a : kAliases)
        if (name == a.Name) return a.Number;
    // The digits after the last dash, one or two of them, are added to 28590, so "iso-8859-15"
    // gives 28605. Any other ending is unknown here and never reaches the prefixes below.
    if (name.rfind("ISO-8859-", 0) == 0 || name.rfind("ISO8859-", 0) == 0) {
        const std::string n = name.substr(name.rfind('-') + 1);
        if (!n.empty() && n.size() <= 2 && n.find_first_not_of("0123456789") == std::string::npos)
            return 28590 + static_cast<UINT>(std::stoi(n));
        return 0;
    }
    // A number after a prefix stands for itself: "cp1252" gives 1252 and "windows-1251" gives
    // 1251. At most five digits keep stoul within UINT. "CP" alone or "CP12A" tries the next
    // prefix and ends at 0.
    for (const char* prefix : {"CP", "WINDOWS-", "IBM", "MS"}) {
        const std::string p = prefix;
        if (name.rfind(p, 0) != 0) continue;
        const std::string n = name.substr(p.size());
        if (!n.empty() && n.size() <= 5 && n.find_first_not_of("0123456789") == std::string::npos)
            return static_cast<UINT>(std::stoul(n));
    }
    return 0;
}

std::optional<std::wstring> ToWide(UINT cp, std::string_view bytes) {
    // Empty input returns at once, so the system call never sees zero bytes and reports them as a
    // failure.
    if (bytes.empty()) return std::wstring();
    // Without MB_ERR_INVALID_CHARS a byte with no character would quietly
    // become a replacement character.
    const DWORD flags = cp == 65000 || cp == 54936 ? 0 : MB_ERR_INVALID_CHARS;
    // The first call, with no buffer, only measures; the second fills a string of exactly that
    // length.
    const int n =
        ::MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

std::optional<std::string> FromWide(UINT cp, std::wstring_view wide) {
    if (wide.empty()) return std::string();
    // A character with no form in the code page must fail, not turn into "?".
    const bool utf = cp == CP_UTF8 || cp == 65000;
    const DWORD flags = cp == CP_UTF8 ? WC_ERR_INVALID_CHARS : utf ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* used = utf ? nullptr : &usedDefault;
    const int n = ::WideCharToMultiByte(cp, flags, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, used);
    // usedDefault set means some character had no form and was replaced, so that case fails too.
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(cp, flags, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                          nullptr, used);
    return out;
}

std::optional<std::string> Convert(UINT from, UINT to, std::string_view bytes) {
    // An unknown name on either side fails before anything is converted.
    if (!from || !to) return std::nullopt;
    const std::optional<std::wstring> wide = ToWide(from, bytes);
    if (!wide) return std::nullopt;
    return FromWide(to, *wide);
}

} // namespace

bool IsKnownCodePage(const std::string& name) {
    const UINT cp = CodePageNumber(name);
    return cp != 0 && ::IsValidCodePage(cp);
}

std::optional<std::string> CodePageToUtf8(const std::string& codePage, std::string_view bytes) {
    return Convert(CodePageNumber(codePage), CP_UTF8, bytes);
}

std::optional<std::string> Utf8ToCodePage(const std::string& codePage, std::string_view utf8) {
    return Convert(CP_UTF8, CodePageNumber(codePage), utf8);
}

} // namespace tnwk::platform
