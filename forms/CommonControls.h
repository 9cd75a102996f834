// The common controls: image list, toolbar, list view in report style and
// tab strip. Collections count from 1, as the Basic run time's do; an index
// or key that is not there raises error 35600 (Index out of bounds) or 35601
// (Element not found).
#pragma once

#include "forms/Controls.h"

#include <deque>
#include <vector>

namespace tnwk::forms {

// Small pictures by key, for toolbar buttons.
class ImageList : public Control {
public:
    ImageList();
    Text TypeName() const override { return "ImageList"; }
    bool HasToolTip() const override { return false; }
    void Add(const Text& key, const Picture& picture);
    bool Contains(const Text& key) const;
    const Picture& Item(const Text& key) const;
    long Count() const { return static_cast<long>(images_.size()); }

private:
    std::vector<std::pair<Text, Picture>> images_;
};

class Toolbar;

// A toolbar button: a key, a Tag, a tool tip, an image (by key of the
// toolbar's image list); a separator has no action.
class ToolbarButton {
public:
    enum Style : int { tbrDefault = 0, tbrSeparator = 3 };

    const Text& Key() const { return key_; }
    int Style() const { return style_; }
    long Index() const; // 1-based position
    const Text& Tag() const { return tag_; }
    void SetTag(const Text& t) { tag_ = t; }
    const Text& ToolTipText() const { return tip_; }
    void SetToolTipText(const Text& t);
    const Text& Caption() const { return caption_; }
    void SetCaption(const Text& t);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool Visible() const { return visible_; }
    void SetVisible(bool on);
    const Text& Image() const { return image_; }
    // The key of an image of the toolbar's image list (error 35601 if absent).
    void SetImage(const Text& imageKey);
    // Clicks the button as the user would (raises ButtonClick when enabled).
    void PerformClick();

private:
    friend class Toolbar;
    ToolbarButton(Toolbar& bar, Text key, int style)
        : bar_(bar), key_(std::move(key)), style_(style) {}
    void Apply();

    Toolbar& bar_;
    Text key_;
    int style_;
    Text tag_, tip_, caption_, image_;
    bool enabled_ = true;
    bool visible_ = true;
    void* action_ = nullptr; // the widget's action, owned by the widget
};

// Its window holds an inner toolbar window of class "ToolbarWindow32" whose
// style bits (TB_GETSTYLE / TB_SETSTYLE) decide the look: flat (&H800) raises
// buttons only under the mouse, list (&H1000) puts captions beside images.
class Toolbar : public Control {
public:
    Toolbar();
    ~Toolbar() override;
    Text TypeName() const override { return "Toolbar"; }

    ToolbarButton& AddButton(const Text& key = {}, int style = ToolbarButton::tbrDefault);
    long ButtonCount() const { return static_cast<long>(buttons_.size()); }
    ToolbarButton& Button(long index);
    ToolbarButton& Button(const Text& key);

    ImageList* ImageListRef() const { return images_; }
    void SetImageList(ImageList* list) { images_ = list; }

    // The inner window's style bits.
    long ToolbarStyle() const { return style_; }
    void SetToolbarStyle(long style);

    std::function<void(ToolbarButton&)> ButtonClick;

protected:
    void Resized() override { SetToolbarStyle(style_); }

private:
    friend class ToolbarButton;
    std::deque<ToolbarButton> buttons_;
    ImageList* images_ = nullptr;
    long style_;
};

class ListView;

class ColumnHeader {
public:
    const Text& GetText() const { return text_; }
    void SetText(const Text& t);
    const Text& Tag() const { return tag_; }
    void SetTag(const Text& t) { tag_ = t; }
    int Alignment() const { return alignment_; }
    long Width() const { return width_; }
    void SetWidth(long twips);

private:
    friend class ListView;
    ColumnHeader(ListView& lv, long position) : lv_(lv), position_(position) {}
    ListView& lv_;
    long position_;
    Text text_, tag_;
    int alignment_ = vbLeftJustify;
    long width_ = 1440;
};

class ListItem {
public:
    const Text& GetText() const { return text_; }
    void SetText(const Text& t);
    // SubItems(1) is the second column.
    const Text& SubItem(int column) const;
    void SetSubItem(int column, const Text& t);

private:
    friend class ListView;
    ListItem(ListView& lv, long row) : lv_(lv), row_(row) {}
    ListView& lv_;
    long row_;
    Text text_;
    std::vector<Text> sub_;
};

// A list view in report style: column headers and rows of one text and its
// sub-items.
class ListView : public Control {
public:
    ListView();
    ~ListView() override;
    Text TypeName() const override { return "ListView"; }

    ColumnHeader& AddColumn(const Text& text = {}, long width = 1440,
                            int alignment = vbLeftJustify);
    void ClearColumns();
    long ColumnCount() const { return static_cast<long>(columns_.size()); }
    ColumnHeader& Column(long index);

    ListItem& AddItem(const Text& text);
    void ClearItems();
    long ItemCount() const { return static_cast<long>(items_.size()); }
    ListItem& Item(long index);

private:
    friend class ColumnHeader;
    friend class ListItem;
    void ApplyHeaders();
    void ApplyCell(long row, int column, const Text& t);
    std::deque<ColumnHeader> columns_;
    std::deque<ListItem> items_;
};

class TabStrip;

class Tab {
public:
    long Index() const; // 1-based
    const Text& Caption() const { return caption_; }
    void SetCaption(const Text& t);
    const Text& Tag() const { return tag_; }
    void SetTag(const Text& t) { tag_ = t; }
    const Text& ToolTipText() const { return tip_; }
    void SetToolTipText(const Text& t);

private:
    friend class TabStrip;
    explicit Tab(TabStrip& s) : strip_(s) {}
    TabStrip& strip_;
    Text caption_, tag_, tip_;
};

// Tabs above a framed client area. A click on another tab raises BeforeClick
// (whose Cancel keeps the current tab) and then Click.
class TabStrip : public Control {
public:
    TabStrip();
    ~TabStrip() override;
    Text TypeName() const override { return "TabStrip"; }

    Tab& AddTab(const Text& caption = {});
    void RemoveTab(long index);
    void ClearTabs();
    long TabCount() const { return static_cast<long>(tabs_.size()); }
    Tab& TabAt(long index);
    // The selected tab's position (1-based); 0 without tabs.
    long SelectedIndex() const;
    // Selects a tab as a click on it would: BeforeClick, then Click.
    void SelectTab(long index);
    // The height of the row of tabs, in twips.
    long TabRowHeight() const;

    // Click (of Control) follows when the selection has changed.
    std::function<void(int& cancel)> BeforeClick;

private:
    friend class Tab;
    friend struct detail::Access;
    void ApplyTab(long index);
    std::vector<std::unique_ptr<Tab>> tabs_;
};

} // namespace tnwk::forms
