// Tool windows: the documents that add-ins ask for with CreateToolWindow,
// each created through the class registry and shown in a dock of the main
// window. The environment owns the docks; an add-in reaches one through its
// Window object, whose Visible and Close act on the real dock.
#pragma once

#include "environment/CommandBars.h"
#include "shell/runtime/ComRegistry.h"
#include "shell/vbide/VBIDE.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <vector>

namespace tnwk::forms {
class UserDocument;
}

namespace tnwk::ide {

// The dock of one tool window: tells the document when the user (or the
// add-in) hides or shows it.
class ToolDock : public QDockWidget {
public:
    ToolDock(const QString& title, QWidget* parent, forms::UserDocument* document,
             GuardFunction guard);
    void Forget() { document_ = nullptr; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    forms::UserDocument* document_;
    GuardFunction guard_;
};

class ToolWindow : public vbide::Window {
public:
    ToolWindow(Text caption, ToolDock* dock) : caption_(std::move(caption)), dock_(dock) {}
    Text Caption() const override { return caption_; }
    // False once the environment has removed the dock.
    bool Visible() const override;
    void SetVisible(bool visible) override;
    // Hides the window; the add-in may show it again.
    void Close() override { SetVisible(false); }
    ToolDock* Dock() const { return dock_; }

private:
    Text caption_;
    QPointer<ToolDock> dock_;
};

class IdeWindows : public vbide::Windows {
public:
    IdeWindows(QMainWindow& main, com::Registry& registry, GuardFunction guard);
    ~IdeWindows() override;

    // Creates the document of progId through the registry, places it in a
    // new hidden dock, raises its Initialize and ReadProperties, and returns
    // the window. Error 429 for an unknown ProgID, 13 when the object is not
    // a user document. A non-empty position GUID keeps the dock's place
    // across sessions; the first place is the top edge for a document that
    // is a strip (designed at least three times as wide as high), else the
    // right edge.
    std::shared_ptr<vbide::Window>
    CreateToolWindow(const std::shared_ptr<vbide::AddIn>& addIn, const Text& progId,
                     const Text& caption, const Text& positionGuid,
                     std::shared_ptr<vbide::UserDocument>& docObj) override;

    // Removes the tool windows an add-in made (it was unloaded): their docks
    // go, and their documents live on only as long as the add-in keeps them.
    void DropToolWindowsOf(const vbide::AddIn& addIn);
    void DropAll();

    struct Entry {
        const vbide::AddIn* Owner;
        Text ProgId;
        Text PositionGuid;
        std::shared_ptr<ToolWindow> Window;
        std::shared_ptr<vbide::UserDocument> Document;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    void Drop(Entry& entry);
    void RememberPlace(const Text& guid, Qt::DockWidgetArea area);

    QMainWindow& main_;
    com::Registry& registry_;
    GuardFunction guard_;
    std::vector<Entry> entries_;
};

} // namespace tnwk::ide
