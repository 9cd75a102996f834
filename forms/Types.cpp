#include "forms/Types.h"
#include "forms/QtBridge.h"

#include "shell/runtime/Err.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <cmath>

namespace tnwk::forms {

long PixelsFromTwips(double twips) {
    return static_cast<long>(std::nearbyint(twips / kTwipsPerPixel));
}

namespace {

// Where Debian's fonts-wine puts the Windows dialog fonts' look-alikes.
constexpr const char* kWineFonts = "/usr/share/wine/fonts";

// Title bars keep the classic scheme's blues; the rest follow the desktop's
// palette so that the add-in's windows sit well beside the toolkit's.
Colour FromQColor(const QColor& c) {
    return RGB(c.red(), c.green(), c.blue());
}

Colour SystemColour(unsigned index) {
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0:
        return FromQColor(pal.color(QPalette::Button)); // scroll bars
    case 1:
        return RGB(0x3A, 0x6E, 0xA5); // desktop
    case 2:
        return RGB(0x0A, 0x24, 0x6A); // active title bar
    case 3:
        return RGB(0x80, 0x80, 0x80); // inactive title bar
    case 4:
        return FromQColor(pal.color(QPalette::Window)); // menu bar
    case 5:
        return FromQColor(pal.color(QPalette::Base)); // window background
    case 6:
        return RGB(0, 0, 0); // window frame
    case 7:
        return FromQColor(pal.color(QPalette::WindowText)); // menu text
    case 8:
        return FromQColor(pal.color(QPalette::Text)); // window text
    case 9:
        return RGB(0xFF, 0xFF, 0xFF); // title bar text
    case 10:
    case 11:
        return FromQColor(pal.color(QPalette::Window)); // borders
    case 12:
        return RGB(0x80, 0x80, 0x80); // application workspace
    case 13:
        return FromQColor(pal.color(QPalette::Highlight));
    case 14:
        return FromQColor(pal.color(QPalette::HighlightedText));
    case 15:
        return FromQColor(pal.color(QPalette::Window)); // button face
    case 16:
        return FromQColor(pal.color(QPalette::Dark)); // button shadow
    case 17:
        return FromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    case 18:
        return FromQColor(pal.color(QPalette::ButtonText));
    case 19:
        return RGB(0xD4, 0xD0, 0xC8); // inactive title text
    case 20:
        return FromQColor(pal.color(QPalette::Light)); // button highlight
    case 21:
        return FromQColor(pal.color(QPalette::Shadow)); // 3-D dark shadow
    case 22:
        return FromQColor(pal.color(QPalette::Midlight)); // 3-D light
    case 23:
        return FromQColor(pal.color(QPalette::ToolTipText));
    case 24:
        return FromQColor(pal.color(QPalette::ToolTipBase));
    default:
        return RGB(0, 0, 0);
    }
}

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

Colour ResolveColour(Colour c) {
    if (IsSystemColour(c)) return SystemColour(c & 0xFF);
    return c & 0x00FFFFFF;
}

Variant FontValue(const StdFont& f) {
    return Variant(std::make_shared<FontObject>(f));
}

StdFont FontFromValue(const Variant& v) {
    if (v.IsObject()) {
        if (auto* fo = dynamic_cast<FontObject*>(v.AsObject().get())) return fo->Font;
    }
    RaiseError(13);
}

QString ToQString(const Text& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!s.contains(QChar::ReplacementCharacter) || text.find("\xEF\xBF\xBD") != Text::npos)
        return s;
    s.clear();
    s.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char b : text) {
        char16_t u = b;
        if (b >= 0x80 && b < 0xA0) u = kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : b;
        s.append(QChar(u));
    }
    return s;
}

Text FromQString(const QString& text) {
    Text out;
    out.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        int byte = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) byte = 0x80 + i;
        if (byte < 0) return text.toUtf8().toStdString();
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

QFont ToQFont(const StdFont& f) {
    static const bool substituted = [] {
        // The designed sizes assume the Windows dialog fonts' widths. Wine's
        // fonts (Debian's fonts-wine, installed by scripts/setup.sh) are made
        // to those metrics; without them the captions would take a much
        // wider face and wrap or be cut.
        bool wine = false;
        for (const char* file : {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf"})
            wine |= QFontDatabase::addApplicationFont(QString(kWineFonts) + "/" + file) >= 0;
        const QStringList fallback{"Liberation Sans", "Arimo", "Arial", "DejaVu Sans"};
        const QStringList sans = wine ? QStringList{"MS Sans Serif"} + fallback : fallback;
        QFont::insertSubstitutions("MS Sans Serif", fallback);
        QFont::insertSubstitutions("Microsoft Sans Serif", sans);
        QFont::insertSubstitutions("MS Shell Dlg", sans);
        QFont::insertSubstitutions("MS Shell Dlg 2", QStringList{"Tahoma"} + sans);
        QFont::insertSubstitutions("Courier New",
                                   {"Liberation Mono", "Cousine", "DejaVu Sans Mono"});
        return true;
    }();
    (void)substituted;
    QFont q(ToQString(f.Name));
    q.setPointSizeF(f.Size > 0 ? f.Size : 8.25);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    return q;
}

StdFont FromQFont(const QFont& q) {
    StdFont f;
    f.Name = FromQString(q.family());
    f.Size = q.pointSizeF();
    f.Bold = q.bold();
    f.Italic = q.italic();
    f.Underline = q.underline();
    f.Strikethrough = q.strikeOut();
    return f;
}

QColor ToQColor(Colour c) {
    const Colour r = ResolveColour(c);
    return QColor(static_cast<int>(r & 0xFF), static_cast<int>((r >> 8) & 0xFF),
                  static_cast<int>((r >> 16) & 0xFF));
}

} // namespace tnwk::forms
