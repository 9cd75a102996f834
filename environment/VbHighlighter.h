// The colours of a code window: keywords dark blue and comments green, as
// the VB editor shows them, and strings dark red (never read as keywords or
// comments). A comment that ends with a line continuation ( _) goes on in the
// next line, as the compiler reads it.
#pragma once

#include <QSyntaxHighlighter>

namespace tnwk::ide {

class VbHighlighter : public QSyntaxHighlighter {
public:
    explicit VbHighlighter(QTextDocument* document);

    // The kind of each character of a line, for tests and for the
    // highlighter: 'k' keyword, 'c' comment, 's' string, ' ' anything else.
    // `inComment`: the line continues a comment of the line before; set to
    // whether the next line continues this one's.
    static QString Classify(const QString& line, bool& inComment);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace tnwk::ide
