/*
 * Colours VB code. Classify scans a byte copy of a line with the BASIC scanner to find the comment
 * and whether it carries on, then reads tokens from the code part to mark strings and keywords.
 * highlightBlock turns each run of equal kinds into a format. Comment carry-over passes between
 * blocks as block state 1.
 */
#include "environment/VbHighlighter.h"

#include "shell/basic/Scanner.h"
#include "shell/runtime/AsciiCase.h"

#include <QSet>

#include <string>

namespace tnwk::ide {

namespace {

const QSet<QString>& Keywords() {
    // Built once, on first use. All words are lower case, and lookups lower the word before
    // searching.
    static const QSet<QString> words = [] {
        const char* list[] = {
            "addressof",  "and",      "any",        "as",       "boolean",    "byref",
            "byte",       "byval",    "call",       "case",     "cbool",      "cbyte",
            "ccur",       "cdate",    "cdbl",       "cint",     "clng",       "close",
            "const",      "csng",     "cstr",       "currency", "cvar",       "date",
            "debug",      "declare",  "defbool",    "defbyte",  "defcur",     "defdate",
            "defdbl",     "defint",   "deflng",     "defobj",   "defsng",     "defstr",
            "defvar",     "dim",      "do",         "double",   "each",       "else",
            "elseif",     "empty",    "end",        "enum",     "eqv",        "erase",
            "error",      "event",    "exit",       "explicit", "false",      "for",
            "friend",     "function", "get",        "global",   "gosub",      "goto",
            "if",         "imp",      "implements", "in",       "input",      "integer",
            "is",         "let",      "lib",        "like",     "line",       "lock",
            "long",       "loop",     "lset",       "me",       "mod",        "new",
            "next",       "not",      "nothing",    "null",     "object",     "on",
            "open",       "option",   "optional",   "or",       "paramarray", "preserve",
            "print",      "private",  "property",   "public",   "put",        "raiseevent",
            "redim",      "resume",   "return",     "rset",     "seek",       "select",
            "set",        "single",   "static",     "step",     "stop",       "string",
            "sub",        "then",     "to",         "true",     "type",       "typeof",
            "unlock",     "until",    "variant",    "wend",     "while",      "with",
            "withevents", "write",    "xor",        "compare",  "binary",     "text",
            "base",       "module"};
        QSet<QString> s;
        for (const char* w : list)
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words;
}

} // namespace

VbHighlighter::VbHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QString VbHighlighter::Classify(const QString& line, bool& inComment) {
    const qsizetype n = line.size();
    // Every character starts as ' ', which means no format.
    QString kinds(n, ' ');
    // One byte per character, so that positions agree: a character beyond
    // ASCII reads as a byte of 0x80, an identifier character as in a code page.
    std::string bytes(static_cast<std::size_t>(n), ' ');
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = line[i].unicode();
        // One byte per UTF-16 unit, so a surrogate pair gives two 0x80 bytes and byte indexes stay
        // equal to QString indexes.
        bytes[static_cast<std::size_t>(i)] = u < 0x80 ? static_cast<char>(u) : '\x80';
    }
    bool atStart = true;
    const basic::PhysicalLine scanned =
        basic::ScanLine(bytes, inComment ? basic::Carry::Comment : basic::Carry::None, atStart);
    // On return, inComment tells whether the next line continues this line's comment.
    inComment = scanned.Out == basic::Carry::Comment;
    // npos means the line has no comment. Otherwise every character from CommentAt to the end is
    // marked 'c'.
    if (scanned.CommentAt != std::string_view::npos)
        for (qsizetype k = qsizetype(scanned.CommentAt); k < n; ++k)
            kinds[k] = 'c';
    // Tokens are read only up to CodeEnd, so words and quotes inside a comment are never marked
    // 's' or 'k'.
    const std::string_view code = std::string_view(bytes).substr(0, scanned.CodeEnd);
    basic::TokenReader tokens(code);
    for (basic::Token t; tokens.Next(t);) {
        // Each token's text points into code, so the pointer difference gives its column in the
        // line.
        const auto at = static_cast<qsizetype>(t.text.data() - code.data());
        if (t.kind == basic::Token::String) {
            for (qsizetype k = at; k < at + qsizetype(t.text.size()); ++k)
                kinds[k] = 's';
            continue;
        }
        if (t.kind != basic::Token::Word) continue;
        // A member after a dot (obj.Print) is a name, not a keyword.
        if (at > 0 && code[static_cast<std::size_t>(at - 1)] == '.') continue;
        // Only as many characters as the stripped word has are coloured, counting from the token's
        // start.
        const std::string_view word = basic::StripTypeSuffix(t.text);
        // Lower-casing makes "Dim", "DIM" and "dim" all match.
        if (Keywords().contains(QString::fromStdString(LowerAscii(word))))
            for (qsizetype k = at; k < at + qsizetype(word.size()); ++k)
                kinds[k] = 'k';
    }
    return kinds;
}

void VbHighlighter::highlightBlock(const QString& text) {
    // The first block has state -1, so it never starts inside a comment.
    bool inComment = previousBlockState() == 1;
    const QString kinds = Classify(text, inComment);
    setCurrentBlockState(inComment ? 1 : 0);
    QTextCharFormat keyword, comment, string;
    keyword.setForeground(QColor(0, 0, 139));
    comment.setForeground(QColor(0, 128, 0));
    string.setForeground(QColor(128, 0, 0));
    // Each run of equal kinds gets one format, and ' ' runs get none. Example: for "kkk  s" this
    // gives setFormat(0,3,keyword), skips 3–4, then setFormat(5,1,string).
    for (qsizetype i = 0; i < kinds.size();) {
        qsizetype j = i;
        while (j < kinds.size() && kinds[j] == kinds[i])
            ++j;
        if (kinds[i] == 'k')
            setFormat(int(i), int(j - i), keyword);
        else if (kinds[i] == 'c')
            setFormat(int(i), int(j - i), comment);
        else if (kinds[i] == 's')
            setFormat(int(i), int(j - i), string);
        i = j;
    }
}

} // namespace tnwk::ide
