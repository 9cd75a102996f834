/*
 * Opens, reuses and closes the tabbed code and designer windows of a project's components, and
 * keeps the object model's view of them in step. On first request each component gets an
 * MdiWindow, kept in codeWindows_ or designerWindows_, whose open callback builds the real tab
 * through Open or OpenDesigner. Open code editors are also indexed by their module in editors_, so
 * host edits, renames and selections can be forwarded to the right tab. Activating a tab sets the
 * VBE's active code pane and reports the component through OnSelect. Destroying a code tab drops
 * its editor and hands the active pane to whichever code tab is active then.
 */
#include "environment/CodeWindows.h"

#include "forms/QtBridge.h"
#include "host/DesignerBlock.h"
#include "host/SourceFile.h"

#include <QFontDatabase>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <set>

namespace tnwk::ide {

namespace {

QString Q(const Text& t) {
    return forms::ToQString(t);
}

// The designer block of a component file, shown as read-only text.
QString DesignerText(const host::Component& c, const host::CodePage& page) {
    const auto module = c.Module();
    if (!module) return {};
    // The designer block is cut from the module's whole serialized source, so it shows the state
    // at the moment of the call.
    const std::string header = host::DesignerBlock(module->Source().Serialize());
    // When the code page cannot convert the block to UTF-8, the raw bytes are shown as Latin-1
    // instead, which maps every byte to one character.
    if (auto utf8 = page.ToUtf8(header))
        return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    return QString::fromLatin1(header.data(), qsizetype(header.size()));
}

// The Object list of a code window: the module's own object (Form,
// UserControl, Class ...) and the controls of its designer block by name.
QStringList ObjectsOf(const host::Component& component, const host::Component& hc) {
    QStringList out;
    // The first entry names the module's own object by its kind; standard modules and any other
    // type add nothing here, so their list holds only controls.
    switch (component.Type()) {
    case vbide::vbext_ct_ClassModule:
        out << "Class";
        break;
    case vbide::vbext_ct_VBForm:
        out << "Form";
        break;
    case vbide::vbext_ct_VBMDIForm:
        out << "MDIForm";
        break;
    case vbide::vbext_ct_UserControl:
        out << "UserControl";
        break;
    case vbide::vbext_ct_PropPage:
        out << "PropertyPage";
        break;
    case vbide::vbext_ct_DocObject:
        out << "UserDocument";
        break;
    default:
        break;
    }
    const auto module = hc.Module();
    if (!module) return out;
    // Each control name is read as Latin-1 and added only if it is not already in the list, so a
    // control named like the object itself (say "Form") appears once.
    for (const std::string& name : host::DesignerControlNames(module->Source().Serialize())) {
        const QString q = QString::fromLatin1(name.data(), qsizetype(name.size()));
        if (!out.contains(q)) out << q;
    }
    return out;
}

} // namespace

// A code or designer window as the object model shows it: Visible and Close
// act on the real window, which is made again when it is shown after a close.
class MdiWindow : public vbide::Window {
public:
    MdiWindow(Text caption, std::function<QMdiSubWindow*()> open)
        : caption_(std::move(caption)), open_(std::move(open)) {}
    Text Caption() const override { return caption_; }
    // A tab that was closed reads as invisible, because sub_ is a QPointer and becomes null when
    // WA_DeleteOnClose deletes the tab.
    bool Visible() const override { return sub_ && !sub_->isHidden(); }
    // Showing goes through open_, which either brings the existing tab forward or, after a close,
    // builds a new one and attaches it again.
    void SetVisible(bool visible) override {
        if (visible)
            open_();
        else if (sub_)
            sub_->close();
    }
    void Close() override { SetVisible(false); }
    void Attach(QMdiSubWindow* sub) { sub_ = sub; }
    QMdiSubWindow* Sub() const { return sub_; }

private:
    Text caption_;
    std::function<QMdiSubWindow*()> open_;
    QPointer<QMdiSubWindow> sub_;
};

// The MDI area is a child of the main window, so it and every tab in it are deleted with the main
// window, not with this object.
CodeWindows::CodeWindows(QMainWindow& main, const ProjectSession& session,
                         std::shared_ptr<IdeVBE> vbe)
    : session_(session), vbe_(std::move(vbe)) {
    mdi_ = new QMdiArea(&main);
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setTabsClosable(true);
    mdi_->setDocumentMode(true);
    main.setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CodeWindows::Activated);
}

CodeWindows::~CodeWindows() {
    // The code windows die with the main window's children, after this
    // object: they must not report their closing any more. (Closed ones wait
    // for their deletion among the children.)
    for (QMdiSubWindow* sub : mdi_->findChildren<QMdiSubWindow*>())
        sub->disconnect(this);
    mdi_->disconnect(this);
}

// For example, a component "Form1" of project "Project1" gives "Project1 - Form1 (Code)"; without
// an owner project the text before " - " is empty.
QString CodeWindows::TitleOf(host::Component& component, const char* kind) const {
    auto p = component.OwnerProject();
    return QStringLiteral("%1 - %2 (%3)")
        .arg(p ? Q(p->Name()) : QString(), Q(component.Name()), kind);
}

std::shared_ptr<vbide::Window> CodeWindows::CodeWindow(host::Component& component) {
    // operator[] inserts a null entry on the first lookup, so each component pointer gets exactly
    // one MdiWindow until the map is cleared.
    auto& w = codeWindows_[&component];
    if (!w) {
        host::Component* c = &component;
        // The callback captures the component pointer rather than the window, and reads the
        // sub-window back from the map only after Open has attached it.
        w = std::make_shared<MdiWindow>(component.Name() + " (Code)", [this, c] {
            Open(*c);
            return codeWindows_[c]->Sub();
        });
    }
    return w;
}

std::shared_ptr<vbide::Window> CodeWindows::DesignerWindow(host::Component& component) {
    auto& w = designerWindows_[&component];
    if (!w) {
        host::Component* c = &component;
        w = std::make_shared<MdiWindow>(component.Name() + " (Form)",
                                        [this, c] { return OpenDesigner(*c); });
    }
    return w;
}

CodeEditor* CodeWindows::Open(host::Component& component) {
    auto module = component.Module();
    // Null both for a component without code and while no project session is open.
    if (!module || !session_.IsOpen()) return nullptr;
    auto window = std::static_pointer_cast<MdiWindow>(CodeWindow(component));
    // A tab that already exists is only shown and activated; its editor comes from editors_, not
    // from a new construction.
    if (QMdiSubWindow* sub = window->Sub()) {
        sub->show();
        mdi_->setActiveSubWindow(sub);
        return EditorOf(*module);
    }
    auto* editor = new CodeEditor(module, session_.Page());
    editor->SetObjects(ObjectsOf(component, component));
    editor->OnRefused = [this](const QString& why) {
        if (OnRefused) OnRefused(why);
    };
    // The raw module pointer serves as the key that names the module to OnEdited, independent of
    // whether the editor still lives.
    editor->OnEdited = [this, key = module.get()] {
        if (OnEdited) OnEdited(*key);
    };
    QMdiSubWindow* sub = mdi_->addSubWindow(editor);
    // Closing the tab deletes it together with the editor, and that deletion fires the destroyed
    // connection below, which runs Closed for this module.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(TitleOf(component, "Code"));
    const host::HostCodeModule* key = module.get();
    connect(sub, &QObject::destroyed, this, [this, key] { Closed(key); });
    editors_[key] = editor;
    window->Attach(sub);
    sub->showMaximized();
    mdi_->setActiveSubWindow(sub);
    // Also while the main window is not the active one (no activation comes).
    vbe_->SetActiveCodePane(module->Pane());
    Select(component);
    return editor;
}

// Unlike Open, an existing designer tab is brought forward even when the session is closed. A new
// tab is a read-only, unwrapped, fixed-width snapshot of the designer block; it is not refreshed
// later.
QMdiSubWindow* CodeWindows::OpenDesigner(host::Component& component) {
    auto window = std::static_pointer_cast<MdiWindow>(DesignerWindow(component));
    if (QMdiSubWindow* sub = window->Sub()) {
        sub->show();
        mdi_->setActiveSubWindow(sub);
        return sub;
    }
    if (!session_.IsOpen()) return nullptr;
    auto* view = new QPlainTextEdit;
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(DesignerText(component, session_.Page()));
    QMdiSubWindow* sub = mdi_->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(TitleOf(component, "Form"));
    window->Attach(sub);
    sub->showMaximized();
    mdi_->setActiveSubWindow(sub);
    return sub;
}

CodeEditor* CodeWindows::EditorOf(const host::HostCodeModule& module) const {
    auto it = editors_.find(&module);
    // editors_ holds QPointers, so data() yields null for an editor already deleted whose entry is
    // still in the map.
    return it == editors_.end() ? nullptr : it->second.data();
}

CodeEditor* CodeWindows::Active() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    // Falls back to the current tab when no tab is active, for instance while another top-level
    // window has focus; a designer tab gives null through the dynamic_cast.
    if (!sub) sub = mdi_->currentSubWindow();
    return sub ? dynamic_cast<CodeEditor*>(sub->widget()) : nullptr;
}

void CodeWindows::Closed(const host::HostCodeModule* module) {
    editors_.erase(module);
    // The active pane changes only when it belonged to the closing module: it is cleared first,
    // then set to the code tab that is active now, if that tab is a code editor.
    if (auto pane = vbe_->ActivePane(); pane && pane->Module().get() == module) {
        // The pane of the code window that is active now, if any.
        vbe_->SetActiveCodePane(nullptr);
        if (QMdiSubWindow* sub = mdi_->activeSubWindow())
            if (auto* e = dynamic_cast<CodeEditor*>(sub->widget()))
                vbe_->SetActiveCodePane(e->Module()->Pane());
    }
}

void CodeWindows::Activated(QMdiSubWindow* sub) {
    // A null activation, which comes when no tab is active, is ignored, so the last active pane
    // stays set.
    if (!sub) return;
    if (auto* editor = dynamic_cast<CodeEditor*>(sub->widget())) {
        vbe_->SetActiveCodePane(editor->Module()->Pane());
        // The component of the active code window is the selected one, so
        // that a command on "the current procedure" names the right component.
        if (auto c = editor->Module()->OwnerComponent()) Select(*c);
        return;
    }
    // A designer tab has no editor, so its component is found by matching the tab against each
    // designer window; the map key is const, hence the const_cast.
    for (auto& [c, w] : designerWindows_)
        if (w->Sub() == sub) {
            Select(*const_cast<host::Component*>(c));
            return;
        }
}

void CodeWindows::CloseAll() {
    for (auto& [c, w] : codeWindows_)
        w->Close();
    for (auto& [c, w] : designerWindows_)
        w->Close();
    // Clearing the maps means later requests create fresh MdiWindows rather than reusing ones tied
    // to the closed project.
    codeWindows_.clear();
    designerWindows_.clear();
    editors_.clear();
    vbe_->SetActiveCodePane(nullptr);
}

void CodeWindows::DropGone() {
    std::set<const host::Component*> present;
    for (const auto& c : session_.Components())
        present.insert(c.get());
    // A component counts as gone when it is no longer among the session's components; its code and
    // designer windows are closed and their entries erased.
    const auto gone = [&](const host::Component* c) { return !present.count(c); };
    for (auto* windows : {&codeWindows_, &designerWindows_})
        for (auto it = windows->begin(); it != windows->end();) {
            if (!gone(it->first)) {
                ++it;
                continue;
            }
            it->second->Close();
            it = windows->erase(it);
        }
    if (auto pane = vbe_->ActivePane()) {
        auto m = pane->Module();
        auto c = m ? m->OwnerComponent() : nullptr;
        // The active pane is cleared only when its module's owner component is one of those gone.
        if (c && gone(c.get())) vbe_->SetActiveCodePane(nullptr);
    }
}

void CodeWindows::LinesReplaced(host::HostCodeModule& module, long start, long oldCount,
                                long newCount) {
    // An edit to a module with no open code window is not forwarded anywhere.
    if (CodeEditor* e = EditorOf(module)) e->LinesReplaced(start, oldCount, newCount);
}

void CodeWindows::Renamed(host::Component& component) {
    if (auto it = codeWindows_.find(&component); it != codeWindows_.end() && it->second->Sub())
        it->second->Sub()->setWindowTitle(TitleOf(component, "Code"));
    if (auto it = designerWindows_.find(&component);
        it != designerWindows_.end() && it->second->Sub())
        it->second->Sub()->setWindowTitle(TitleOf(component, "Form"));
}

void CodeWindows::SelectionSet(host::HostCodePane& pane) {
    auto module = pane.Module();
    if (CodeEditor* e = module ? EditorOf(*module) : nullptr) {
        // Each coordinate starts at 1 in case the pane leaves it unset; MoveCursorTo takes the
        // host's 1-based byte columns as they come.
        long sl = 1, sc = 1, el = 1, ec = 1;
        pane.GetSelection(sl, sc, el, ec);
        e->MoveCursorTo(sl, sc, el, ec);
    }
}

} // namespace tnwk::ide
