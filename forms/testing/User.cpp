/*
 * Drives the offscreen widgets for tests the way a user would. Key codes and shift bits of the
 * forms layer become Qt keys sent to the focus widget, and the single main window's menus,
 * toolbars, docks and document area are found by caption and clicked. A ModalWatch singleton,
 * installed both as an application event filter and as a GoogleTest listener, sees each modal
 * window's Show event. For each showing it starts a timeout that fails the test and closes the
 * window, and it runs the armed acts in that window's loop in the order they were armed. Lookups
 * report problems as GoogleTest failures and return null or empty values instead of throwing.
 */
#include "forms/testing/User.h"

#include "forms/QtBridge.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <utility>

namespace tnwk::testing {

using forms::detail::Access;

namespace {

// Shift+Tab arrives from a window system as Backtab with Shift held, and a
// dialog's tab walk and tab strip listen for that.
int QtKey(int keyCode, int shift) {
    // Letters and digits map by offset. For example, 'C' gives Qt::Key_A + 2, which is Key_C.
    if (keyCode >= 'A' && keyCode <= 'Z') return Qt::Key_A + (keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9') return Qt::Key_0 + (keyCode - '0');
    // Codes 112 to 123 map in order from Key_F1, so 115 gives Key_F4.
    if (keyCode >= 112 && keyCode <= 123) return Qt::Key_F1 + (keyCode - 112);
    switch (keyCode) {
    case 8:
        return Qt::Key_Backspace;
    case forms::vbKeyTab:
        return shift & forms::vbShiftMask ? Qt::Key_Backtab : Qt::Key_Tab;
    case forms::vbKeyReturn:
        return Qt::Key_Return;
    case forms::vbKeyEscape:
        return Qt::Key_Escape;
    case 32:
        return Qt::Key_Space;
    case forms::vbKeyPageUp:
        return Qt::Key_PageUp;
    case forms::vbKeyPageDown:
        return Qt::Key_PageDown;
    case 37:
        return Qt::Key_Left;
    case 38:
        return Qt::Key_Up;
    case 39:
        return Qt::Key_Right;
    case 40:
        return Qt::Key_Down;
    case 46:
        return Qt::Key_Delete;
    // Any code not listed gives 0, and PressKey turns that into a fatal assertion.
    default:
        return 0;
    }
}

// Each mask bit is tested on its own, so shift bits holding both vbShiftMask and vbCtrlMask give
// Shift plus Control.
Qt::KeyboardModifiers QtModifiers(int shift) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (shift & forms::vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & forms::vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & forms::vbAltMask) m |= Qt::AltModifier;
    return m;
}

// Walks up through the parents until it reaches a widget that belongs to a control. When the focus
// sits on an inner child widget, the owning control is reported. The result is null if no ancestor
// belongs to a control.
forms::Control* ControlOfWidget(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (forms::Control* c = Access::FromWidget(w)) return c;
    return nullptr;
}

// Scans every top-level widget rather than stopping at the first match, so that a second
// QMainWindow is reported as a non-fatal failure. In that case the last one found is returned.
QMainWindow* MainWindow() {
    QMainWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* m = qobject_cast<QMainWindow*>(w);
        if (!m) continue;
        EXPECT_EQ(found, nullptr) << "more than one main window";
        found = m;
    }
    EXPECT_NE(found, nullptr) << "no main window";
    return found;
}

// Only menu bar entries that carry a submenu are matched, and the text must match exactly,
// access-key "&" included.
QMenu* Menu(const Text& caption) {
    QMainWindow* main = MainWindow();
    if (!main) return nullptr;
    for (QAction* a : main->menuBar()->actions())
        if (a->menu() && forms::FromQString(a->text()) == caption) return a->menu();
    ADD_FAILURE() << "no menu " << caption;
    return nullptr;
}

// Searches every descendant QToolBar of the main window, matching on its window title.
QToolBar* Toolbar(const Text& title) {
    QMainWindow* main = MainWindow();
    if (!main) return nullptr;
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (forms::FromQString(bar->windowTitle()) == title) return bar;
    ADD_FAILURE() << "no toolbar " << title;
    return nullptr;
}

// The document area must be the main window's central widget. Any other central widget yields null
// and a failure.
QMdiArea* DocumentArea() {
    QMainWindow* main = MainWindow();
    auto* area = main ? qobject_cast<QMdiArea*>(main->centralWidget()) : nullptr;
    EXPECT_NE(area, nullptr) << "no document area";
    return area;
}

// HasPicture is true when the action's icon is not null. Separators appear as items with Separator
// set.
std::vector<CommandItem> Items(const QList<QAction*>& actions) {
    std::vector<CommandItem> items;
    for (QAction* a : actions)
        items.push_back({forms::FromQString(a->text()), a->isSeparator(), !a->icon().isNull()});
    return items;
}

QWidget* WindowOf(const forms::Control& c) {
    QWidget* w = forms::WidgetOf(c);
    return w ? w->window() : nullptr;
}

} // namespace

// The press goes to the widget that has the focus at that moment. The focus is looked up again for
// the release, because the press itself may move the focus, as Tab does.
void PressKey(int keyCode, int shift) {
    const int key = QtKey(keyCode, shift);
    ASSERT_NE(key, 0) << "no key with code " << keyCode;
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "nothing has the focus";
    QKeyEvent press(QEvent::KeyPress, key, QtModifiers(shift));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, QtModifiers(shift));
    if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
    QApplication::processEvents();
}

void ProcessEvents() {
    QApplication::processEvents();
}

// Runs events in slices of at most 10 ms. `done` is checked once more at the end, so a condition
// that turns true during the last slice is still reported. With 0 milliseconds no events run.
bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Waits at most 100 slices of up to 10 ms each for the focus to land inside the window. If it
// never does, the function simply returns, without a failure.
void ActivateWindow(const forms::Control& form) {
    QWidget* window = WindowOf(form);
    ASSERT_NE(window, nullptr) << form.Name() << " has no window";
    QApplication::setActiveWindow(window);
    for (int i = 0; i < 100 && !(QApplication::focusWidget() &&
                                 QApplication::focusWidget()->window() == window);
         ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

forms::Control* FocusedControl() {
    return ControlOfWidget(QApplication::focusWidget());
}

// Records every KeyPress that reaches the filtered widget, converted back to a key code and shift
// bits. It returns false, so the window still handles the key.
struct KeysReceived::Watch : QObject {
    std::vector<Key> keys;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            keys.push_back(
                {forms::detail::VbKeyCode(k->key()), forms::detail::VbShift(k->modifiers())});
        }
        return false;
    }
};

// When the control has no widget, the test fails non-fatally and Keys stays empty.
KeysReceived::KeysReceived(const forms::Control& window) : watch_(std::make_unique<Watch>()) {
    QWidget* w = forms::WidgetOf(window);
    EXPECT_NE(w, nullptr) << window.Name() << " has no window";
    if (w) w->installEventFilter(watch_.get());
}

// Defined here, where Watch is a complete type, as std::unique_ptr requires. Destroying the Watch
// QObject also removes it from the widget's event filters.
KeysReceived::~KeysReceived() = default;

const std::vector<KeysReceived::Key>& KeysReceived::Keys() const {
    return watch_->keys;
}

void DestroyWindow(long hWnd) {
    QWidget* w = forms::WidgetFromHandle(hWnd);
    ASSERT_NE(w, nullptr) << "no window " << hWnd;
    delete w;
}

namespace {

// The modal windows of a test program. An act armed by WhenModalShows waits
// for the next modal window to show (its Show event, not a look at whichever
// modal window happens to be active, which may be the previous one, still
// closing) and runs in that window's loop. Every modal window that is still
// showing after the limit fails the running test and is closed, so that a
// loop nobody answers ends instead of hanging the program.
class ModalWatch : public QObject, public ::testing::EmptyTestEventListener {
public:
    // Built once, on first use. After that, GoogleTest owns the object, and this code never
    // deletes it.
    static ModalWatch& Get() {
        static ModalWatch* watch = [] {
            auto* w = new ModalWatch;
            qApp->installEventFilter(w);
            // Owned by GoogleTest from now on; its OnTestEnd runs before the
            // printer's (end events go to the listeners in reverse order).
            ::testing::UnitTest::GetInstance()->listeners().Append(w);
            return w;
        }();
        return *watch;
    }

    // Acts are queued in FIFO order; each Show event of a modal window takes the front one.
    void Arm(std::function<void()> act) { armed_.push_back(std::move(act)); }
    // While an act runs, this is the window that act was started for; at other times it is Qt's
    // active modal widget.
    QWidget* Target() const { return acting_ ? acting_.data() : QApplication::activeModalWidget(); }
    // The limit is read each time a window shows, so changing it affects only windows shown later.
    int limit = 60000; // ms

private:
    // Because the filter is installed on qApp, it sees events for every object. It acts only on
    // Show events of top-level modal widgets and never consumes an event.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && w->isModal()) Shown(w);
        }
        return false;
    }

    // The "tnwkShowing" property counts the showings of each window. Every timeout captures its
    // own count, so the timer from an earlier showing does nothing. For example, shown (1),
    // hidden, shown again (2): the first timer finds 2, not 1, and returns.
    void Shown(QWidget* w) {
        const QPointer<QWidget> window(w);
        const int showing = w->property("tnwkShowing").toInt() + 1;
        w->setProperty("tnwkShowing", showing);
        QTimer::singleShot(limit, this, [window, showing] {
            if (!window || !window->isVisible() || !window->isModal() ||
                window->property("tnwkShowing").toInt() != showing)
                return;
            ADD_FAILURE() << "the modal window \"" << forms::FromQString(window->windowTitle())
                          << "\" showed and nobody answered it; it was closed";
            Close(*window);
        });
        if (armed_.empty()) return;
        // The act runs in the window's own loop, which starts after the show.
        QTimer::singleShot(0, this, [this, window, act = std::move(armed_.front())] {
            if (!window || !window->isVisible()) {
                ADD_FAILURE() << "the modal window closed before it could be answered";
                return;
            }
            // As a user acts once the window is there to act on: active,
            // with the focus in it when something in it takes the focus.
            Activate(*window);
            // Saving the outer target lets an act that shows another modal window restore its own
            // target when the inner act ends.
            const QPointer<QWidget> outer = std::exchange(acting_, window);
            act();
            acting_ = outer;
        });
        // The act is dequeued when the window shows, not when the act runs, so the next modal
        // window to show takes the next act.
        armed_.pop_front();
    }

    // If no visible, enabled child accepts tab focus, the wait is only for activation, because the
    // focus would never arrive. The wait lasts at most 5000 ms and ends early if the window is
    // deleted.
    static void Activate(QWidget& w) {
        QApplication::setActiveWindow(&w);
        bool focusable = false;
        for (QWidget* c : w.findChildren<QWidget*>())
            focusable |= (c->focusPolicy() & Qt::TabFocus) && c->isVisibleTo(&w) && c->isEnabled();
        const QPointer<QWidget> window(&w);
        ProcessEventsUntil(
            [&] {
                QWidget* f = QApplication::focusWidget();
                return !window || (QApplication::activeWindow() == window &&
                                   (!focusable || (f && f->window() == window)));
            },
            5000);
    }

    // Forms close through Hide, QDialogs through done(Rejected), which ends their exec loop, and
    // any other window through a plain hide.
    static void Close(QWidget& w) {
        if (auto* form = dynamic_cast<forms::Form*>(Access::FromWidget(&w)))
            form->Hide(); // ends its loop whatever its QueryUnload would say
        else if (auto* dialog = qobject_cast<QDialog*>(&w))
            dialog->done(QDialog::Rejected);
        else
            w.hide();
    }

    // Runs at the end of every test. Leftover acts are reported and then dropped, so they cannot
    // answer the next test's windows.
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!armed_.empty())
            ADD_FAILURE() << armed_.size() << " armed WhenModalShows saw no modal window show";
        armed_.clear();
    }

    std::deque<std::function<void()>> armed_;
    QPointer<QWidget> acting_;
};

} // namespace

void WatchModalWindows() {
    ModalWatch::Get();
}

void SetModalLimit(int milliseconds) {
    ModalWatch::Get().limit = milliseconds;
}

int ModalLimit() {
    return ModalWatch::Get().limit;
}

void WhenModalShows(std::function<void()> act) {
    ModalWatch::Get().Arm(std::move(act));
}

// This checks Qt's active modal widget, not the watcher's target, so it stays true while an act
// runs inside a window that is still showing.
bool ModalShowing() {
    return QApplication::activeModalWidget() != nullptr;
}

forms::Control* ActiveModal() {
    QWidget* w = ModalWatch::Get().Target();
    return w ? Access::FromWidget(w) : nullptr;
}

Text ActiveModalCaption() {
    QWidget* w = ModalWatch::Get().Target();
    return w ? forms::FromQString(w->windowTitle()) : Text();
}

// close() sends a close event, so a form's QueryUnload can still refuse here, unlike with the
// timeout's Close.
void CloseActiveModal() {
    QWidget* w = ModalWatch::Get().Target();
    ASSERT_NE(w, nullptr) << "no modal window";
    w->close();
}

Text ClipboardText() {
    return forms::FromQString(QGuiApplication::clipboard()->text());
}

void SetClipboardText(const Text& text) {
    QGuiApplication::clipboard()->setText(forms::ToQString(text));
}

void ClearClipboard() {
    QGuiApplication::clipboard()->clear();
}

bool ClipboardHoldsPicture() {
    return !QGuiApplication::clipboard()->image().isNull();
}

PixelSize SizeOnScreen(const forms::Control& control) {
    QWidget* w = forms::WidgetOf(control);
    EXPECT_NE(w, nullptr) << control.Name() << " has no window";
    // Returns a zero size when the control has no widget.
    return w ? PixelSize{w->width(), w->height()} : PixelSize{};
}

void MoveMouseTo(const forms::Control& control, int x, int y) {
    QWidget* w = forms::WidgetOf(control);
    ASSERT_NE(w, nullptr) << control.Name() << " has no window";
    // Only the pointer position changes; no widget receives an event.
    QCursor::setPos(w->mapToGlobal(QPoint(x, y)));
}

void MoveMouseOver(const forms::Control& control) {
    QWidget* w = forms::WidgetOf(control);
    ASSERT_NE(w, nullptr) << control.Name() << " has no window";
    // Five pixels inside the top left corner. A move event with no buttons held follows the
    // pointer change.
    const QPointF at(5, 5);
    QCursor::setPos(w->mapToGlobal(at.toPoint()));
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void MoveMouseAway(const forms::Control& control) {
    const PixelSize size = SizeOnScreen(control);
    // For a 100 by 50 control, the pointer goes to (139, 89), which is 40 pixels beyond the last
    // pixel (99, 49).
    MoveMouseTo(control, size.Width - 1 + 40, size.Height - 1 + 40);
}

std::vector<CommandItem> MenuItems(const Text& menu) {
    QMenu* m = Menu(menu);
    return m ? Items(m->actions()) : std::vector<CommandItem>{};
}

// Skips separators and triggers the first entry whose text matches. Each outcome ends with either
// a trigger or a non-fatal failure.
void ChooseMenuItem(const Text& menu, const Text& item) {
    QMenu* m = Menu(menu);
    if (!m) return;
    for (QAction* a : m->actions()) {
        if (a->isSeparator() || forms::FromQString(a->text()) != item) continue;
        a->trigger();
        return;
    }
    ADD_FAILURE() << "no entry " << item << " in the menu " << menu;
}

Text HighlightedMenu() {
    QMainWindow* main = MainWindow();
    QAction* active = main ? main->menuBar()->activeAction() : nullptr;
    return active ? forms::FromQString(active->text()) : Text();
}

// Clearing the active action removes the menu bar's highlight.
void LeaveMenuBar() {
    if (QMainWindow* main = MainWindow()) main->menuBar()->setActiveAction(nullptr);
}

std::vector<CommandItem> ToolbarButtons(const Text& toolbar) {
    QToolBar* bar = Toolbar(toolbar);
    return bar ? Items(bar->actions()) : std::vector<CommandItem>{};
}

// actions() includes separators, so they count toward the index. An index out of range is a fatal
// assertion. When the toolbar has a button widget for the action, that button is clicked, so it
// reacts as it would to the mouse; otherwise the action is triggered.
void ClickToolbarButton(const Text& toolbar, std::size_t index) {
    QToolBar* bar = Toolbar(toolbar);
    if (!bar) return;
    const QList<QAction*> actions = bar->actions();
    ASSERT_LT(index, std::size_t(actions.size())) << "toolbar " << toolbar;
    QAction* a = actions[qsizetype(index)];
    if (auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(a)))
        button->click();
    else
        a->trigger();
}

// Only the first dock with a matching title is closed.
void CloseDock(const Text& caption) {
    QMainWindow* main = MainWindow();
    if (!main) return;
    for (QDockWidget* dock : main->findChildren<QDockWidget*>()) {
        if (forms::FromQString(dock->windowTitle()) != caption) continue;
        dock->close();
        return;
    }
    ADD_FAILURE() << "no dock " << caption;
}

// QMdiArea lists its subwindows in creation order by default.
std::vector<Text> DocumentWindowCaptions() {
    std::vector<Text> captions;
    if (QMdiArea* area = DocumentArea())
        for (QMdiSubWindow* sub : area->subWindowList())
            captions.push_back(forms::FromQString(sub->windowTitle()));
    return captions;
}

Text ActiveDocumentWindowCaption() {
    QMdiArea* area = DocumentArea();
    QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
    return active ? forms::FromQString(active->windowTitle()) : Text();
}

} // namespace tnwk::testing
