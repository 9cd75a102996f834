/*
 * Maps the add-in's window-system calls onto Qt widgets. Each widget gets a long handle on first
 * request. The handle is kept as a widget property and in a process-wide map, so it turns back
 * into its widget until the widget is destroyed. The api calls resolve handles through that map
 * and act on the widget, the Toolbar or SurfaceControl behind it, or the UI services. Drawing
 * calls both paint the surface's kept image and record the primitive in twips.
 */
#include "forms/Platform.h"

#include <algorithm>

#include "forms/CommonControls.h"
#include "forms/QtBridge.h"
#include "forms/Surface.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include "shell/runtime/Err.h"
#include "shell/runtime/UiServices.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <unordered_map>

namespace tnwk::forms {

using detail::Access;

// ---------------------------------------------------------------------------
// Handles

namespace {

// Name of the widget property that holds its handle; HandleOf reads it first, so a widget keeps
// one handle for its whole life.
const char* const kHandleProperty = "tnwkHandle";

// Every handle given out, until its widget goes. Never destroyed: widgets
// held by the add-in's globals may go after the statics of this file.
std::unordered_map<long, QPointer<QWidget>>& Handles() {
    static auto* handles = new std::unordered_map<long, QPointer<QWidget>>;
    return *handles;
}

// Handle of the window LockWindowUpdate has stopped painting; 0 when none is.
long gLocked = 0;

// The class FindWindowEx and SendMessage compare against, case-sensitively: the tnwkClass property
// when set, which lets a widget answer to a name such as ToolbarWindow32, else its Qt class name.
Text ClassOf(const QWidget* w) {
    const QVariant v = w->property("tnwkClass");
    if (v.isValid()) return FromQString(v.toString());
    return w->metaObject()->className();
}

// Lower-cases the name byte by byte and picks the extension from the type: ("Beep", "WAVE") gives
// :/media/beep.wav, and any other type gives a .png.
Text ResourcePath(const Text& name, const Text& type) {
    Text lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return ":/media/" + lower + (type == "WAVE" ? ".wav" : ".png");
}

} // namespace

QWidget* WidgetOf(const Control& control) {
    return Access::Widget(control);
}

// Handles start above 0x1000 and step by 4, so the first widget gets 0x1004 and the next 0x1008.
// The destroyed connection drops the map entry along with the widget, so its handle then resolves
// to null.
long HandleOf(QWidget* widget) {
    if (!widget) return 0;
    const QVariant v = widget->property(kHandleProperty);
    if (v.isValid()) return static_cast<long>(v.toLongLong());
    static long next = 0x1000;
    const long h = (next += 4);
    widget->setProperty(kHandleProperty, QVariant::fromValue<qlonglong>(h));
    Handles()[h] = widget;
    QObject::connect(widget, &QObject::destroyed, [h] { Handles().erase(h); });
    return h;
}

QWidget* WidgetFromHandle(long hWnd) {
    auto it = Handles().find(hWnd);
    return it == Handles().end() ? nullptr : it->second.data();
}

Control* ControlFromHandle(long hWnd) {
    return Access::FromWidget(WidgetFromHandle(hWnd));
}

QPixmap PixmapOf(const Picture& picture) {
    if (picture.IsEmpty()) return {};
    return QPixmap(QString::fromStdString(ResourcePath(picture.Resource, "PICTURE")));
}

// ---------------------------------------------------------------------------
// Screen and resources

int ScreenMousePointer() {
    return Ui().GetMousePointer();
}
void SetScreenMousePointer(int pointer) {
    Ui().SetMousePointer(pointer);
}

long ScreenWidth() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? TwipsFromPixels(s->geometry().width()) : 0;
}

long ScreenHeight() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? TwipsFromPixels(s->geometry().height()) : 0;
}

bool ClipboardSetPicture(const Picture& picture) {
    const QPixmap pixmap = PixmapOf(picture);
    if (pixmap.isNull()) return false;
    QGuiApplication::clipboard()->setPixmap(pixmap);
    return true;
}

bool HasResource(const Text& name, const Text& type) {
    return QFile::exists(QString::fromStdString(ResourcePath(name, type)));
}

std::vector<unsigned char> LoadResData(const Text& name, const Text& type) {
    QFile f(QString::fromStdString(ResourcePath(name, type)));
    // A resource that can't be opened raises error 326 rather than returning an empty vector.
    if (!f.open(QIODevice::ReadOnly)) RaiseError(326);
    const QByteArray bytes = f.readAll();
    return {bytes.begin(), bytes.end()};
}

// ---------------------------------------------------------------------------
// Platform calls

namespace api {

long GetParent(long hWnd) {
    QWidget* w = WidgetFromHandle(hWnd);
    return w ? HandleOf(w->parentWidget()) : 0;
}

long FindWindowEx(long parent, long childAfter, const Text& className, const Text& windowName) {
    QWidget* p = WidgetFromHandle(parent);
    if (!p) return 0;
    // Children up to and including childAfter are skipped, and each skipped child gets a handle as
    // a side effect. If childAfter is not a direct child of parent, nothing matches and 0 is
    // returned.
    bool passed = childAfter == 0;
    for (QWidget* c : p->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!passed) {
            passed = HandleOf(c) == childAfter;
            continue;
        }
        if (!className.empty() && ClassOf(c) != className) continue;
        if (!windowName.empty() && FromQString(c->windowTitle()) != windowName) continue;
        return HandleOf(c);
    }
    return 0;
}

long SendMessage(long hWnd, long msg, long, long lParam) {
    QWidget* w = WidgetFromHandle(hWnd);
    if (!w || ClassOf(w) != "ToolbarWindow32") return 0;
    // The inner ToolbarWindow32 widget sits directly under the Toolbar's own widget, so the
    // control is found through the parent.
    auto* bar = dynamic_cast<Toolbar*>(Access::FromWidget(w->parentWidget()));
    if (!bar) return 0;
    if (msg == TB_GETSTYLE) return bar->ToolbarStyle();
    if (msg == TB_SETSTYLE) bar->SetToolbarStyle(lParam);
    return 0;
}

bool PostMessage(long hWnd, long msg, long wParam, long) {
    QWidget* w = WidgetFromHandle(hWnd);
    if (!w || msg != WM_SYSKEYDOWN) return false;
    const int key = detail::QtKeyFromVb(static_cast<int>(wParam));
    if (!key) return false;
    // Letter keys carry their lower-case letter as text (Key_F gives "f"), other keys empty text.
    // The event is posted, not sent, so it arrives only when posted events are next delivered.
    const QString text =
        key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, key, Qt::AltModifier, text));
    return true;
}

long SetFocus(long hWnd) {
    // The previous focus is taken before it moves and is returned even when hWnd is unknown; 0
    // when nothing had focus.
    const long before = HandleOf(QApplication::focusWidget());
    if (QWidget* w = WidgetFromHandle(hWnd)) {
        w->window()->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    return before;
}

bool GetWindowRect(long hWnd, Rect& rect) {
    QWidget* w = WidgetFromHandle(hWnd);
    if (!w) return false;
    // A top-level window is measured with its frame, a child by its own size mapped to the screen.
    // Right is exclusive: a 100-pixel-wide child at x 10 gives Right 110.
    const QPoint topLeft =
        w->isWindow() ? w->frameGeometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
    const QSize size = w->isWindow() ? w->frameGeometry().size() : w->size();
    rect = {topLeft.x(), topLeft.y(), topLeft.x() + size.width(), topLeft.y() + size.height()};
    return true;
}

bool GetCursorPos(PointApi& point) {
    const QPoint p = QCursor::pos();
    point = {p.x(), p.y()};
    return true;
}

long GetWindowDC(long hWnd) {
    // The device context is the window's own handle, which OnSurface later resolves back to its
    // control.
    return WidgetFromHandle(hWnd) ? hWnd : 0;
}
long ReleaseDC(long, long hDC) {
    return hDC ? 1 : 0;
}

namespace {

// Draws on the kept image of the surface whose handle hDC is (when the window
// shows it; `draw` keeps copies of what it needs); records the primitive in
// twips.
template <class Draw> bool OnSurface(long hDC, DrawOp op, const Rect& r, Draw draw) {
    // Only a SurfaceControl's handle is drawable; any other handle returns false and records
    // nothing.
    auto* s = dynamic_cast<SurfaceControl*>(ControlFromHandle(hDC));
    if (!s) return false;
    // Rect's Right and Bottom are exclusive but QRect's are inclusive, hence the -1: Rect {0, 0,
    // 10, 10} becomes a 10 by 10 QRect whose right() is 9.
    Access::Draw(*s, [draw, at = QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1))](
                         QPainter& p) { draw(p, at); });
    op.X1 = TwipsFromPixels(r.Left);
    op.Y1 = TwipsFromPixels(r.Top);
    op.X2 = TwipsFromPixels(r.Right);
    op.Y2 = TwipsFromPixels(r.Bottom);
    Access::RecordOp(*s, std::move(op));
    return true;
}

// One ring of a 3-D edge: top and left in one colour, bottom and right in another.
void Ring(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight,
          long flags) {
    // The flags bits pick the sides: 1 left, 2 top, 4 right, 8 bottom, so BF_RECT (15) draws all
    // four.
    if (flags & 1) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.bottomLeft());
    }
    if (flags & 2) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
    }
    if (flags & 4) {
        p.setPen(bottomRight);
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (flags & 8) {
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

} // namespace

bool DrawEdge(long hDC, const Rect& rect, long edge, long flags) {
    DrawOp op;
    op.What = DrawOp::Kind::Edge;
    op.Value = edge;
    return OnSurface(hDC, op, rect, [=](QPainter& p, QRect r) {
        const QColor shadow = ToQColor(vbButtonShadow), light = ToQColor(0x80000014),
                     dark = ToQColor(0x80000015), midlight = ToQColor(0x80000016);
        // Sunken is tested before raised, so an edge with both outer bits set draws sunken; the
        // inner ring lies one pixel inside the outer.
        if (edge & 2)
            Ring(p, r, shadow, light, flags); // sunken outer
        else if (edge & 1)
            Ring(p, r, midlight, dark, flags); // raised outer
        r.adjust(1, 1, -1, -1);
        if (edge & 8)
            Ring(p, r, dark, midlight, flags); // sunken inner
        else if (edge & 4)
            Ring(p, r, light, shadow, flags); // raised inner
    });
}

bool DrawFocusRect(long hDC, const Rect& rect) {
    DrawOp op;
    op.What = DrawOp::Kind::FocusRect;
    return OnSurface(hDC, op, rect, [](QPainter& p, QRect r) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // drawRect with a 1-pixel pen covers one pixel beyond the rect at right and bottom, so the
        // rect shrinks by one to stay inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    });
}

bool LockWindowUpdate(long hWnd) {
    // Unlocking re-enables painting on the locked widget if it still exists, and clears the lock
    // either way.
    if (hWnd == 0) {
        if (QWidget* w = WidgetFromHandle(gLocked)) w->setUpdatesEnabled(true);
        gLocked = 0;
        return true;
    }
    // Locking the already-locked window again succeeds; locking a different one while a lock is
    // held fails and changes nothing.
    if (gLocked != 0 && gLocked != hWnd) return false;
    QWidget* w = WidgetFromHandle(hWnd);
    if (!w) return false;
    w->setUpdatesEnabled(false);
    gLocked = hWnd;
    return true;
}

long LockedWindow() {
    return gLocked;
}

long ShellExecute(long, const Text& verb, const Text& file, const Text&, const Text&, long) {
    // Only the open verb on an address IsOpenableAddress accepts gets through; 42 when the UI
    // services opened it, 31 otherwise.
    if (verb != "open" || !IsOpenableAddress(file)) RaiseError(5);
    return Ui().ShellOpen(file) ? 42 : 31;
}

bool PlaySound(const Text& name, long flags) {
    // Any exception from loading the resource or from the UI services becomes false, including a
    // missing wave resource.
    try {
        if (name.empty()) {
            Ui().StopSound();
            return true;
        }
        // Every sound of the add-in is one of its resources.
        Ui().PlaySound(LoadResData(name, "WAVE"), (flags & SND_LOOP) != 0);
        return true;
    } catch (...) {
        return false;
    }
}

bool WinHelp(long, const Text& helpFile, long command, long data) {
    // The add-in builds its paths the Basic way (GetAppPath() & "tnwk.HLP"),
    // with backslashes; this is where such a path meets the file system.
    Text path = helpFile;
    // Backslashes become slashes, so C:\app\tnwk.HLP reaches ShowHelp as C:/app/tnwk.HLP.
    std::replace(path.begin(), path.end(), '\\', '/');
    return Ui().ShowHelp(path, command, data);
}

} // namespace api
} // namespace tnwk::forms
