/*
 * Toolbar, list view, tab strip and image list controls over Qt widgets: each keeps its own list
 * of items as the model and pushes changes into the widget after every setter. Indices are 1-based
 * outside and 0-based in Qt; out-of-range item indices raise 35600, missing keys 35601, repeated
 * keys 35602. Buttons and tabs hold a reference to their owner and find their position by scanning
 * its list. Clicks, arrow keys and StepTabStrip all change tabs through TabStrip::SelectTab, which
 * BeforeClick can cancel.
 */
#include "forms/CommonControls.h"

#include "forms/QtBridge.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include "shell/runtime/Err.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace tnwk::forms {

using detail::Access;
using detail::GuardedCall;

namespace {

[[noreturn]] void RaiseOutOfBounds() {
    RaiseError(35600, {}, "Index out of bounds");
}
[[noreturn]] void RaiseNotFound() {
    RaiseError(35601, {}, "Element not found");
}

// Right and centre map to their horizontal flags; any other value gives left. Every result is
// centred vertically.
Qt::Alignment ColumnAlignment(int a) {
    switch (a) {
    case vbRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case vbCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The style bits of a toolbar that this layer gives a meaning.
constexpr long kFlat = 0x800;
constexpr long kList = 0x1000;
constexpr long kTransparent = 0x8000;
constexpr long kToolTips = 0x100;

} // namespace

// ---------------------------------------------------------------------------

ImageList::ImageList() = default;

// Keys must be unique, the empty key included: the scan raises 35602 before anything is added.
void ImageList::Add(const Text& key, const Picture& picture) {
    for (auto& [k, p] : images_)
        if (k == key) RaiseError(35602, {}, "Key is not unique in collection");
    images_.emplace_back(key, picture);
}

bool ImageList::Contains(const Text& key) const {
    for (auto& [k, p] : images_)
        if (k == key) return true;
    return false;
}

const Picture& ImageList::Item(const Text& key) const {
    for (auto& [k, p] : images_)
        if (k == key) return p;
    RaiseNotFound();
}

// ---------------------------------------------------------------------------

long ToolbarButton::Index() const {
    // The 1-based position is found by comparing addresses with the owner's list; 0 when this
    // object is not in it.
    long i = 1;
    for (const ToolbarButton& b : bar_.buttons_) {
        if (&b == this) return i;
        ++i;
    }
    return 0;
}

// Each setter stores its value and then Apply rewrites every property of the action, not only the
// one changed.
void ToolbarButton::SetToolTipText(const Text& t) {
    tip_ = t;
    Apply();
}

void ToolbarButton::SetCaption(const Text& t) {
    caption_ = t;
    Apply();
}

void ToolbarButton::SetEnabled(bool on) {
    enabled_ = on;
    Apply();
}

void ToolbarButton::SetVisible(bool on) {
    visible_ = on;
    Apply();
}

void ToolbarButton::SetImage(const Text& imageKey) {
    // A non-empty key must exist in the bar's image list, else 35601 is raised before anything
    // changes; an empty key is stored unchecked.
    if (!imageKey.empty() && (!bar_.images_ || !bar_.images_->Contains(imageKey))) RaiseNotFound();
    image_ = imageKey;
    Apply();
}

void ToolbarButton::PerformClick() {
    // Separators and disabled buttons ignore the call; otherwise triggering the action runs the
    // same handler a click on the bar does.
    if (style_ == tbrSeparator || !enabled_) return;
    static_cast<QAction*>(action_)->trigger();
}

void ToolbarButton::Apply() {
    auto* a = static_cast<QAction*>(action_);
    a->setToolTip(ToQString(tip_));
    // With no caption the tooltip doubles as the action's text, which list style shows beside the
    // icon.
    a->setText(ToQString(caption_.empty() ? tip_ : caption_));
    a->setEnabled(enabled_);
    a->setVisible(visible_);
    if (!image_.empty() && bar_.images_) a->setIcon(QIcon(PixmapOf(bar_.images_->Item(image_))));
}

// The control's widget is a plain outer one with the QToolBar as its direct child, where InnerBar
// finds it; the default style has only the tooltips bit.
Toolbar::Toolbar() : style_(kToolTips) {
    auto* outer = new QWidget;
    auto* inner = new QToolBar(outer);
    inner->setProperty("tnwkClass", "ToolbarWindow32");
    inner->setIconSize(QSize(16, 16));
    inner->setMovable(false);
    inner->setFloatable(false);
    inner->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Access::Adopt(*this, outer);
    SetToolbarStyle(style_);
}

Toolbar::~Toolbar() = default;

static QToolBar* InnerBar(const Control& c) {
    return Access::Widget(c)->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// Non-empty keys must be unique, else 35602; empty keys may repeat.
ToolbarButton& Toolbar::AddButton(const Text& key, int style) {
    if (!key.empty())
        for (const ToolbarButton& b : buttons_)
            if (b.key_ == key) RaiseError(35602, {}, "Key is not unique in collection");
    buttons_.push_back(ToolbarButton(*this, key, style));
    ToolbarButton& b = buttons_.back();
    QToolBar* bar = InnerBar(*this);
    QAction* a =
        style == ToolbarButton::tbrSeparator ? bar->addSeparator() : bar->addAction(QString());
    b.action_ = a;
    // Separators get no click handler; other actions call ButtonClick, when set, through
    // GuardedCall.
    if (style != ToolbarButton::tbrSeparator) {
        QObject::connect(a, &QAction::triggered, [this, &b] {
            if (ButtonClick) GuardedCall([&] { ButtonClick(b); });
        });
    }
    // Applied again so the tool button just made for this action also follows the flat bit.
    SetToolbarStyle(style_);
    return b;
}

ToolbarButton& Toolbar::Button(long index) {
    // Indices are 1-based: 0 or anything above the count raises 35600.
    if (index < 1 || index > ButtonCount()) RaiseOutOfBounds();
    return buttons_[static_cast<size_t>(index - 1)];
}

ToolbarButton& Toolbar::Button(const Text& key) {
    for (ToolbarButton& b : buttons_)
        if (b.key_ == key) return b;
    RaiseNotFound();
}

void Toolbar::SetToolbarStyle(long style) {
    style_ = style;
    QToolBar* bar = InnerBar(*this);
    // Returns without change when no inner bar is found.
    if (!bar) return;
    bar->setToolButtonStyle((style & kList) ? Qt::ToolButtonTextBesideIcon
                                            : Qt::ToolButtonIconOnly);
    // Without the flat bit every button keeps its raised edge.
    for (QToolButton* tb : bar->findChildren<QToolButton*>())
        tb->setAutoRaise(style & kFlat);
    bar->setAutoFillBackground(!(style & kTransparent));
    bar->setGeometry(0, 0, static_cast<int>(PixelsFromTwips(Width())),
                     static_cast<int>(PixelsFromTwips(Height())));
    bar->update();
}

// ---------------------------------------------------------------------------

namespace {
QTreeWidget* Tree(const Control& c) {
    return static_cast<QTreeWidget*>(Access::Widget(c));
}
} // namespace

void ColumnHeader::SetText(const Text& t) {
    text_ = t;
    lv_.ApplyHeaders();
}

// Negative widths raise 380; every change rebuilds all headers.
void ColumnHeader::SetWidth(long twips) {
    if (twips < 0) RaiseError(380);
    width_ = twips;
    lv_.ApplyHeaders();
}

void ListItem::SetText(const Text& t) {
    text_ = t;
    lv_.ApplyCell(row_, 0, t);
}

// Sub-items are columns 1 to ColumnCount()-1, stored at column-1; one in range but never set reads
// as empty. With 3 columns, SubItem(2) reads sub_[1] and SubItem(3) raises 380.
const Text& ListItem::SubItem(int column) const {
    static const Text empty;
    if (column < 1 || column >= lv_.ColumnCount()) RaiseError(380);
    return static_cast<size_t>(column) <= sub_.size() ? sub_[static_cast<size_t>(column - 1)]
                                                      : empty;
}

void ListItem::SetSubItem(int column, const Text& t) {
    if (column < 1 || column >= lv_.ColumnCount()) RaiseError(380);
    // sub_ grows only as far as this column; skipped columns stay empty.
    if (sub_.size() < static_cast<size_t>(column)) sub_.resize(static_cast<size_t>(column));
    sub_[static_cast<size_t>(column - 1)] = t;
    lv_.ApplyCell(row_, column, t);
}

ListView::ListView() {
    auto* t = new QTreeWidget;
    t->setRootIsDecorated(false);
    t->setColumnCount(0);
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each column keeps the width it was given instead of the last one filling the rest.
    t->header()->setStretchLastSection(false);
    Access::Adopt(*this, t);
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
}

ListView::~ListView() = default;

ColumnHeader& ListView::AddColumn(const Text& text, long width, int alignment) {
    columns_.push_back(ColumnHeader(*this, ColumnCount() + 1));
    ColumnHeader& h = columns_.back();
    h.text_ = text;
    h.width_ = width;
    h.alignment_ = alignment;
    ApplyHeaders();
    return h;
}

void ListView::ClearColumns() {
    columns_.clear();
    ApplyHeaders();
}

ColumnHeader& ListView::Column(long index) {
    if (index < 1 || index > ColumnCount()) RaiseOutOfBounds();
    return columns_[static_cast<size_t>(index - 1)];
}

ListItem& ListView::AddItem(const Text& text) {
    // The model item and the tree row are appended together, so item n is top-level row n-1, which
    // ApplyCell relies on.
    items_.push_back(ListItem(*this, ItemCount() + 1));
    auto* row = new QTreeWidgetItem(Tree(*this));
    for (int c = 0; c < static_cast<int>(ColumnCount()); ++c)
        row->setTextAlignment(c, ColumnAlignment(columns_[static_cast<size_t>(c)].alignment_));
    ListItem& item = items_.back();
    item.SetText(text);
    return item;
}

void ListView::ClearItems() {
    // Rows go from both the model and the tree; columns stay.
    items_.clear();
    Tree(*this)->clear();
}

ListItem& ListView::Item(long index) {
    if (index < 1 || index > ItemCount()) RaiseOutOfBounds();
    return items_[static_cast<size_t>(index - 1)];
}

void ListView::ApplyHeaders() {
    QTreeWidget* t = Tree(*this);
    t->setColumnCount(static_cast<int>(ColumnCount()));
    auto* header = t->headerItem();
    for (int c = 0; c < static_cast<int>(ColumnCount()); ++c) {
        const ColumnHeader& h = columns_[static_cast<size_t>(c)];
        header->setText(c, ToQString(h.text_));
        header->setTextAlignment(c, ColumnAlignment(h.alignment_));
        t->setColumnWidth(c, static_cast<int>(PixelsFromTwips(h.width_)));
    }
}

// row is 1-based; when the tree has no such row nothing changes. Alignment is set only for columns
// that have a header.
void ListView::ApplyCell(long row, int column, const Text& t) {
    if (QTreeWidgetItem* it = Tree(*this)->topLevelItem(static_cast<int>(row - 1))) {
        it->setText(column, ToQString(t));
        if (column < ColumnCount())
            it->setTextAlignment(column,
                                 ColumnAlignment(columns_[static_cast<size_t>(column)].alignment_));
    }
}

// ---------------------------------------------------------------------------

namespace {

// A click or arrow key on another tab asks the strip first.
class StripTabBar : public QTabBar {
public:
    // No base line and natural tab widths; TabStripWidget draws the frame below instead.
    explicit StripTabBar(TabStrip& s, QWidget* parent) : QTabBar(parent), strip_(s) {
        setDrawBase(false);
        setExpanding(false);
    }

protected:
    // A left press on another tab becomes SelectTab, so BeforeClick can cancel it; the event is
    // accepted so QTabBar does not switch by itself. Other presses go to QTabBar.
    void mousePressEvent(QMouseEvent* e) override {
        const int i = tabAt(e->position().toPoint());
        if (e->button() == Qt::LeftButton && i >= 0 && i != currentIndex()) {
            GuardedCall([&] { strip_.SelectTab(i + 1); });
            e->accept();
            return;
        }
        QTabBar::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        // Left and Right move by one without wrapping; at either end, and for other keys, QTabBar
        // handles the key.
        const int step = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        const int target = currentIndex() + step;
        if (step && target >= 0 && target < count()) {
            GuardedCall([&] { strip_.SelectTab(target + 1); });
            return;
        }
        QTabBar::keyPressEvent(e);
    }
    // Ignored, so the wheel never changes the tab and the event goes on to the parent.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }

private:
    TabStrip& strip_;
};

// The strip: its row of tabs, and a frame around the client area below.
class TabStripWidget : public QWidget {
public:
    TabStripWidget() = default;
    QTabBar* bar = nullptr;

protected:
    // The tab row spans the whole width at its preferred height; the client area is below it.
    void resizeEvent(QResizeEvent*) override {
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        const int top = bar->sizeHint().height() - 1;
        opt.rect = QRect(0, top, width(), height() - top);
        opt.shape = QTabBar::RoundedNorth;
        opt.tabBarSize = bar->sizeHint();
        opt.tabBarRect = QRect(0, 0, bar->sizeHint().width(), top + 1);
        // Lets the style open the frame under the current tab; with no current tab the rectangle
        // is empty.
        opt.selectedTabRect =
            bar->currentIndex() >= 0 ? bar->tabRect(bar->currentIndex()) : QRect();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }
};

QTabBar* Bar(const Control& c) {
    return static_cast<TabStripWidget*>(Access::Widget(c))->bar;
}

} // namespace

// Steps the first visible, enabled tab strip of this window that has at least two tabs, wrapping
// around; false when there is none.
bool detail::StepTabStrip(QWidget& window, int step) {
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        if (bar->window() != &window || !bar->isVisibleTo(&window) || !bar->isEnabled()) continue;
        auto* strip = dynamic_cast<TabStrip*>(Access::FromWidget(bar->parentWidget()));
        if (!strip || strip->TabCount() < 2) continue;
        const long n = strip->TabCount();
        // Wraps both ways: with 3 tabs, selected 1 and step -1 gives ((0-1)%3+3)%3+1 = 3; selected
        // 3 and step 1 gives (3%3+3)%3+1 = 1.
        const long target = ((strip->SelectedIndex() - 1 + step) % n + n) % n + 1;
        GuardedCall([&] { strip->SelectTab(target); });
        // The focus may have been on the page that went away: it goes to the
        // row of tabs, from where Tab walks into the new page.
        if (bar->isVisible()) bar->setFocus(Qt::TabFocusReason);
        // True even when BeforeClick cancelled the change.
        return true;
    }
    return false;
}

// Found by address in the owner's list, so it follows removals of other tabs; 0 when not in the
// list.
long Tab::Index() const {
    long i = 1;
    for (const auto& t : strip_.tabs_) {
        if (t.get() == this) return i;
        ++i;
    }
    return 0;
}

void Tab::SetCaption(const Text& t) {
    caption_ = t;
    strip_.ApplyTab(Index());
}

void Tab::SetToolTipText(const Text& t) {
    tip_ = t;
    strip_.ApplyTab(Index());
}

TabStrip::TabStrip() {
    auto* w = new TabStripWidget;
    w->bar = new StripTabBar(*this, w);
    Access::Adopt(*this, w);
}

TabStrip::~TabStrip() = default;

Tab& TabStrip::AddTab(const Text& caption) {
    // Tabs are held through unique_ptr, so each Tab keeps its address while others are added or
    // removed.
    tabs_.push_back(std::unique_ptr<Tab>(new Tab(*this)));
    Tab& t = *tabs_.back();
    t.caption_ = caption;
    Bar(*this)->addTab(ToQString(caption));
    Access::Widget(*this)->update();
    return t;
}

void TabStrip::RemoveTab(long index) {
    if (index < 1 || index > TabCount()) RaiseOutOfBounds();
    tabs_.erase(tabs_.begin() + (index - 1));
    Bar(*this)->removeTab(static_cast<int>(index - 1));
    Access::Widget(*this)->update();
}

void TabStrip::ClearTabs() {
    while (TabCount() > 0)
        RemoveTab(TabCount());
}

Tab& TabStrip::TabAt(long index) {
    if (index < 1 || index > TabCount()) RaiseOutOfBounds();
    return *tabs_[static_cast<size_t>(index - 1)];
}

long TabStrip::SelectedIndex() const {
    return Bar(*this)->currentIndex() + 1;
}

void TabStrip::SelectTab(long index) {
    if (index < 1 || index > TabCount()) RaiseOutOfBounds();
    // Selecting the tab already current fires neither event.
    if (index == SelectedIndex()) return;
    int cancel = 0;
    // BeforeClick receives cancel by reference; any non-zero value stops the change and Click.
    if (BeforeClick) BeforeClick(cancel);
    if (cancel) return;
    Bar(*this)->setCurrentIndex(static_cast<int>(index - 1));
    Access::Widget(*this)->update();
    if (Click) Click();
}

long TabStrip::TabRowHeight() const {
    return TwipsFromPixels(Bar(*this)->sizeHint().height());
}

void TabStrip::ApplyTab(long index) {
    QTabBar* bar = Bar(*this);
    const Tab& t = *tabs_[static_cast<size_t>(index - 1)];
    bar->setTabText(static_cast<int>(index - 1), ToQString(t.caption_));
    bar->setTabToolTip(static_cast<int>(index - 1), ToQString(t.tip_));
    Access::Widget(*this)->update();
}

} // namespace tnwk::forms
