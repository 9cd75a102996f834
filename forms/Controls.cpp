/*
 * Wraps toolkit widgets as the intrinsic controls. Each constructor creates its widget and hands
 * it to Access::Adopt, and later setters reach it through Access::Widget, casting back to the type
 * the constructor made. Clicks reach the control's Click handler from the widget's clicked signal
 * through GuardedCall. Places and sizes come in twips and go through PixelsFromTwips before they
 * reach a widget. The timer is the exception: it keeps a QTimer in its Access state, and Apply
 * turns its enabled state and interval into a start or a stop.
 */
#include "forms/Controls.h"

#include "forms/QtBridge.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include "shell/runtime/Err.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace tnwk::forms {

using detail::Access;
using detail::GuardedCall;

namespace {

// Right justify and center map to their Qt flags; every other value falls to AlignLeft, so
// SetAlignment checks the range before it calls this.
Qt::Alignment QtAlignment(int a) {
    switch (a) {
    case vbRightJustify:
        return Qt::AlignRight;
    case vbCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// The line control's widget: a line across its box, in pixels.
class LineWidget : public QWidget {
public:
    // Mouse events pass through to the widget beneath, so the line's bounding box does not block
    // clicks on the controls it crosses.
    LineWidget() { setAttribute(Qt::WA_TransparentForMouseEvents); }
    // The end points in the widget's own pixels, set by SetEnds; paintEvent draws between them
    // with the current pen width and colour.
    QPoint a, b;
    int penWidth = 1;
    QColor colour = Qt::black;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(colour, penWidth));
        p.drawLine(a, b);
    }
};

} // namespace

// ---------------------------------------------------------------------------

Label::Label() {
    auto* l = new QLabel;
    // Plain text, so markup in a caption is shown as typed.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(true);
    l->setMouseTracking(true);
    Access::Adopt(*this, l);
    Access::Of(*this).clickOnRelease = true;
}

void Label::SetCaption(const Text& caption) {
    Control::SetCaption(caption);
}

void Label::SetAlignment(int a) {
    // Error 380 is raised before anything changes, so a bad value leaves both alignment_ and the
    // widget as they were.
    if (a < vbLeftJustify || a > vbCenter) RaiseError(380);
    alignment_ = a;
    // AlignTop is kept, as in the constructor, so wrapped text stays at the top of the box.
    static_cast<QLabel*>(Access::Widget(*this))->setAlignment(QtAlignment(a) | Qt::AlignTop);
}

// ---------------------------------------------------------------------------

namespace {

// A push button that shows the keyboard focus as Windows does, with a dotted
// frame inside its border: the toolkit's own styles mark the focus with the
// same highlight as the default button, so on OK it could not be seen.
class FocusFrameButton : public QPushButton {
protected:
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        // The frame is drawn only after the user has moved the focus with the keyboard in this
        // window, which is what WA_KeyboardFocusChange records.
        if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        // The extra pixel on the right and bottom allows for the 1-pixel pen being drawn one pixel
        // past the rectangle. On a 75×23 button the rectangle is (4,4) to (69,17), and its outline
        // covers x 4 to 70, leaving 4 pixels clear on each side.
        p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
};

} // namespace

CommandButton::CommandButton() {
    auto* b = new FocusFrameButton;
    // Without autoDefault, a button that gets the focus does not become the dialog's default
    // button, and Enter stays under FormWidget::keyPressEvent.
    b->setAutoDefault(false);
    Access::Adopt(*this, b);
    QObject::connect(b, &QPushButton::clicked, [this] {
        if (Click) GuardedCall([&] { Click(); });
    });
}

void CommandButton::SetDefault(bool on) {
    default_ = on;
    auto* b = static_cast<QPushButton*>(Access::Widget(*this));
    b->setDefault(on);
    // FormWidget::PressButton looks for this property when Enter is pressed with no button
    // focused.
    b->setProperty("tnwkDefault", on);
}

void CommandButton::SetCancel(bool on) {
    cancel_ = on;
    // FormWidget::PressButton looks for this property on Escape and in reject().
    Access::Widget(*this)->setProperty("tnwkCancel", on);
}

void CommandButton::SetPicture(const Picture& p) {
    auto* b = static_cast<QPushButton*>(Access::Widget(*this));
    const QPixmap pm = PixmapOf(p);
    b->setIcon(QIcon(pm));
    // The icon size changes only for a real pixmap; a null picture clears the icon and keeps the
    // old size.
    if (!pm.isNull()) b->setIconSize(pm.size());
}

void CommandButton::PerformClick() {
    // click() emits clicked, which the connection made in the constructor turns into the Click
    // handler.
    static_cast<QPushButton*>(Access::Widget(*this))->click();
}

// ---------------------------------------------------------------------------

CheckBox::CheckBox() {
    auto* c = new QCheckBox;
    Access::Adopt(*this, c);
    // clicked comes only from the user or click(), never from setCheckState, so SetValue raises no
    // Click.
    QObject::connect(c, &QCheckBox::clicked, [this] {
        if (Click) GuardedCall([&] { Click(); });
    });
}

void CheckBox::SetCaption(const Text& caption) {
    Control::SetCaption(caption);
    Wrap();
}

void CheckBox::SetFont(const StdFont& f) {
    Control::SetFont(f);
    Wrap();
}

// Caption, SetFont and Resized all call this. It measures the room for text and then fills lines
// greedily, word by word, breaking before any word that would overflow; a word wider than the room
// gets a line of its own and is not split. With 100 pixels of room, if "Show hidden" measures 79
// and "Show hidden files" measures 118, the result is "Show hidden\nfiles". Only the widget's text
// is wrapped; Caption() keeps the text as it was given.
void CheckBox::Wrap() {
    auto* c = static_cast<QCheckBox*>(Access::Widget(*this));
    const QStyle* st = c->style();
    const int room = static_cast<int>(PixelsFromTwips(Width())) -
                     st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) -
                     st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) - 4;
    const QFontMetrics fm(c->font());
    QString wrapped, line;
    for (const QString& word : ToQString(Caption()).split(' ')) {
        const QString longer = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > room) {
            wrapped += line + '\n';
            line = word;
        } else {
            line = longer;
        }
    }
    c->setText(wrapped + line);
}

int CheckBox::Value() const {
    switch (static_cast<QCheckBox*>(Access::Widget(*this))->checkState()) {
    case Qt::Checked:
        return vbChecked;
    case Qt::PartiallyChecked:
        return vbGrayed;
    default:
        return vbUnchecked;
    }
}

void CheckBox::SetValue(int v) {
    if (v < vbUnchecked || v > vbGrayed) RaiseError(380);
    auto* c = static_cast<QCheckBox*>(Access::Widget(*this));
    // Tristate is on only while the box is grayed, so a box set to checked or unchecked toggles
    // between those two states when clicked.
    c->setTristate(v == vbGrayed);
    c->setCheckState(v == vbChecked  ? Qt::Checked
                     : v == vbGrayed ? Qt::PartiallyChecked
                                     : Qt::Unchecked);
}

// ---------------------------------------------------------------------------

TextBox::TextBox(bool multiLine) : multiLine_(multiLine) {
    // The multi-line box never wraps and always shows both scroll bars; the single-line box is a
    // QLineEdit.
    if (multiLine) {
        auto* t = new QPlainTextEdit;
        t->setLineWrapMode(QPlainTextEdit::NoWrap);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Access::Adopt(*this, t);
    } else {
        Access::Adopt(*this, new QLineEdit);
    }
    // The colours are set after Adopt so that they apply to the adopted widget.
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
}

Text TextBox::GetText() const {
    QWidget* w = Access::Widget(*this);
    if (multiLine_) {
        // The text as it was given: lines joined by CR LF.
        Text t = FromQString(static_cast<QPlainTextEdit*>(w)->toPlainText());
        // Each LF from the widget becomes CR LF: "a\nb" is returned as "a\r\nb".
        Text out;
        out.reserve(t.size());
        for (char ch : t) {
            if (ch == '\n')
                out += "\r\n";
            else
                out.push_back(ch);
        }
        return out;
    }
    return FromQString(static_cast<QLineEdit*>(w)->text());
}

void TextBox::SetText(const Text& t) {
    QWidget* w = Access::Widget(*this);
    if (multiLine_) {
        Text lf;
        lf.reserve(t.size());
        for (size_t i = 0; i < t.size(); ++i) {
            // Only a CR that directly precedes an LF is dropped, so "a\r\nb\rc" reaches the widget
            // as "a\nb\rc".
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
            lf.push_back(t[i]);
        }
        static_cast<QPlainTextEdit*>(w)->setPlainText(ToQString(lf));
    } else {
        auto* e = static_cast<QLineEdit*>(w);
        e->setText(ToQString(t));
        // The cursor goes back to the start, so a long value shows its beginning and not its end.
        e->setCursorPosition(0);
    }
}

void TextBox::SetLocked(bool on) {
    QWidget* w = Access::Widget(*this);
    if (multiLine_)
        static_cast<QPlainTextEdit*>(w)->setReadOnly(on);
    else
        static_cast<QLineEdit*>(w)->setReadOnly(on);
}

void TextBox::SetBorderStyle(int style) {
    QWidget* w = Access::Widget(*this);
    // Any non-zero style gives a frame.
    if (multiLine_)
        static_cast<QPlainTextEdit*>(w)->setFrameShape(style ? QFrame::StyledPanel
                                                             : QFrame::NoFrame);
    else
        static_cast<QLineEdit*>(w)->setFrame(style != 0);
}

// ---------------------------------------------------------------------------

Frame::Frame() {
    Access::Adopt(*this, new QGroupBox);
}

// ---------------------------------------------------------------------------

PictureBox::PictureBox() {
    Access::Adopt(*this, new detail::SurfaceWidget);
    Access::Of(*this).clickOnRelease = true;
}

void PictureBox::SetPicture(const Picture& p) {
    picture_ = p;
    // Refresh repaints the surface, and OnPaint then draws the stored picture.
    Refresh();
}

void PictureBox::Resized() {
    // The surface's image is made ready for the new size before the repaint is asked for, and the
    // Resize handler runs after both.
    Access::EnsureImage(*this);
    if (QWidget* w = Access::Widget(*this)) w->update();
    if (Resize) Resize();
}

void PictureBox::OnPaint() {
    if (picture_.IsEmpty()) return;
    // The pixmap is captured by value and drawn unscaled at the top left corner.
    Access::Draw(*this, [pm = PixmapOf(picture_)](QPainter& p) { p.drawPixmap(0, 0, pm); });
}

// ---------------------------------------------------------------------------

Image::Image() {
    auto* l = new QLabel;
    l->setMouseTracking(true);
    Access::Adopt(*this, l);
    Access::Of(*this).clickOnRelease = true;
}

void Image::SetPicture(const Picture& p) {
    static_cast<QLabel*>(Access::Widget(*this))->setPixmap(PixmapOf(p));
}

// ---------------------------------------------------------------------------

LineControl::LineControl() {
    Access::Adopt(*this, new LineWidget);
}

void LineControl::SetEnds(long x1, long y1, long x2, long y2) {
    auto* w = static_cast<LineWidget*>(Access::Widget(*this));
    // The box grows by one pen width beyond the span, and the ends shift by half of it, so a thick
    // stroke is not clipped. With a pen width of 3, a horizontal line gets a box three pixels high
    // and is drawn one pixel below its end row. The pen width used is the one current when this
    // runs, so SetBorderWidth must come first.
    const long pad = w->penWidth * kTwipsPerPixel;
    const long left = std::min(x1, x2), top = std::min(y1, y2);
    Move(left, top, std::abs(x2 - x1) + pad, std::abs(y2 - y1) + pad);
    const int half = w->penWidth / 2;
    w->a = QPoint(static_cast<int>(PixelsFromTwips(x1 - left)) + half,
                  static_cast<int>(PixelsFromTwips(y1 - top)) + half);
    w->b = QPoint(static_cast<int>(PixelsFromTwips(x2 - left)) + half,
                  static_cast<int>(PixelsFromTwips(y2 - top)) + half);
    w->update();
}

void LineControl::SetBorderWidth(int pixels) {
    // Widths below 1 are raised to 1.
    static_cast<LineWidget*>(Access::Widget(*this))->penWidth = std::max(1, pixels);
}

void LineControl::SetBorderColor(Colour c) {
    static_cast<LineWidget*>(Access::Widget(*this))->colour = ToQColor(c);
}

// ---------------------------------------------------------------------------

Timer::Timer() {
    auto* t = new QTimer;
    Access::Of(*this).timer = t;
    // Each timeout goes through Tick, which applies the guard against re-entry.
    QObject::connect(t, &QTimer::timeout, [this] { Tick(); });
}

Timer::~Timer() {
    delete Access::Of(*this).timer;
}

void Timer::SetInterval(long ms) {
    // 0 is accepted and stops the timer in Apply.
    if (ms < 0) RaiseError(380);
    interval_ = ms;
    Apply();
}

void Timer::SetEnabled(bool on) {
    Control::SetEnabled(on);
    Apply();
}

void Timer::Apply() {
    QTimer* t = Access::Of(*this).timer;
    // A disabled timer, or one with interval 0, is stopped.
    if (!Enabled() || interval_ == 0) {
        t->stop();
        return;
    }
    // A timer already running at this interval is left alone, so calling this again does not
    // restart its period.
    if (t->isActive() && t->interval() == interval_) return;
    t->start(static_cast<int>(interval_));
}

void Timer::Tick() {
    // A tick that arrives while the handler still runs, for example from inside a nested event
    // loop, is dropped rather than queued.
    if (ticking_) return;
    ticking_ = true;
    if (OnTimer) GuardedCall(OnTimer);
    ticking_ = false;
}

} // namespace tnwk::forms
