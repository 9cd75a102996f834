#include "environment/VbHighlighter.h"

#include <QSet>

namespace tnwk::ide {

namespace {

const QSet<QString>& Keywords() {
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

bool IdentChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// Whether the line ends with a line continuation: " _" before trailing blanks.
bool Continues(const QString& line) {
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    return end >= 2 && line[end - 1] == '_' && (line[end - 2] == ' ' || line[end - 2] == '\t');
}

} // namespace

VbHighlighter::VbHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QString VbHighlighter::Classify(const QString& line, bool& inComment) {
    QString kinds(line.size(), ' ');
    const qsizetype n = line.size();
    if (inComment) {
        kinds.fill('c');
        inComment = Continues(line);
        return kinds;
    }
    bool statementStart = true; // where "Rem" starts a comment
    for (qsizetype i = 0; i < n;) {
        const QChar c = line[i];
        if (c == '"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (line[j] == '"') {
                    if (j + 1 < n && line[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            for (qsizetype k = i; k < j; ++k)
                kinds[k] = 's';
            i = j;
            statementStart = false;
            continue;
        }
        if (c == '\'') {
            for (qsizetype k = i; k < n; ++k)
                kinds[k] = 'c';
            inComment = Continues(line);
            return kinds;
        }
        if (c.isLetter() || c == '_') {
            qsizetype j = i;
            while (j < n && IdentChar(line[j]))
                ++j;
            const QString word = line.mid(i, j - i).toLower();
            // A member after a dot (obj.Print) is a name, not a keyword.
            const bool afterDot = i > 0 && line[i - 1] == '.';
            if (statementStart && word == "rem" && (j == n || !IdentChar(line[j]))) {
                for (qsizetype k = i; k < n; ++k)
                    kinds[k] = 'c';
                inComment = Continues(line);
                return kinds;
            }
            if (!afterDot && Keywords().contains(word))
                for (qsizetype k = i; k < j; ++k)
                    kinds[k] = 'k';
            i = j;
            statementStart = false;
            continue;
        }
        if (c == ':') {
            statementStart = true;
        } else if (!c.isSpace()) {
            statementStart = false;
            // A line label or line number ("10 ", "Retry:") keeps the start.
            if (c.isDigit()) {
                qsizetype j = i;
                while (j < n && line[j].isDigit())
                    ++j;
                if (i == 0 || line.left(i).trimmed().isEmpty()) statementStart = true;
                i = j;
                continue;
            }
        }
        ++i;
    }
    inComment = false;
    return kinds;
}

void VbHighlighter::highlightBlock(const QString& text) {
    bool inComment = previousBlockState() == 1;
    const QString kinds = Classify(text, inComment);
    setCurrentBlockState(inComment ? 1 : 0);
    QTextCharFormat keyword, comment, string;
    keyword.setForeground(QColor(0, 0, 139));
    comment.setForeground(QColor(0, 128, 0));
    string.setForeground(QColor(128, 0, 0));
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
