#include "forms/QtUi.h"

#include "forms/Platform.h"
#include "forms/QtBridge.h"

#include <QApplication>
#include <QAudioDevice>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSoundEffect>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace tnwk::forms {

struct QtUi::Impl {
    int pointer = vbDefault;
    bool cursorPushed = false;
    QPointer<QTextBrowser> help;
    std::unique_ptr<QSoundEffect> sound;
    std::unique_ptr<QTemporaryFile> soundFile;
    QElapsedTimer sinceEvents; // since the last full pass of DoEvents
};

QtUi::QtUi() : impl_(std::make_unique<Impl>()) {}

QtUi::~QtUi() {
    if (impl_->cursorPushed) QApplication::restoreOverrideCursor();
    delete impl_->help;
}

int QtUi::MsgBox(const Text& prompt, long style, const Text& title) {
    QMessageBox box;
    box.setWindowTitle(ToQString(title));
    box.setText(ToQString(prompt));
    switch (style & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int answer;
    };
    std::vector<Choice> choices;
    switch (style & 0x7) {
    case vbOKCancel:
        choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbAbortRetryIgnore:
        choices = {{QMessageBox::Abort, vbAbort},
                   {QMessageBox::Retry, vbRetry},
                   {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        choices = {
            {QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        choices = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    const size_t def = static_cast<size_t>((style & 0x300) >> 8);
    box.setDefaultButton(choices[def < choices.size() ? def : 0].button);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const Choice& c : choices)
        if (clicked && box.button(c.button) == clicked) return c.answer;
    return DefaultAnswer(style);
}

void QtUi::Beep() {
    QApplication::beep();
}

void QtUi::DoEvents() {
    // A generation run calls this once per procedure, tens of thousands of
    // times: a full pass of the event loop at every call would cost more
    // than the run itself. Input already posted is delivered at every call
    // (a click on Cancel stops the run after the member under way); the
    // window system's input, repaints and timers come with a full pass, at
    // most every kEventsEvery, which looks the same to a user.
    constexpr qint64 kEventsEvery = 20; // ms
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::sendPostedEvents(nullptr, type);
    if (impl_->sinceEvents.isValid() && impl_->sinceEvents.elapsed() < kEventsEvery) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // From the end of the pass: a pass that repainted much leaves the run
    // its time before the next one.
    impl_->sinceEvents.start();
}

void QtUi::ClipboardSetText(const Text& text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

Text QtUi::ClipboardGetText() {
    return FromQString(QGuiApplication::clipboard()->text());
}

void QtUi::SetMousePointer(int pointer) {
    impl_->pointer = pointer;
    if (impl_->cursorPushed) {
        QApplication::restoreOverrideCursor();
        impl_->cursorPushed = false;
    }
    if (pointer == vbHourglassPointer || pointer == vbArrowHourglass) {
        QApplication::setOverrideCursor(pointer == vbHourglassPointer ? Qt::WaitCursor
                                                                      : Qt::BusyCursor);
        impl_->cursorPushed = true;
    }
}

int QtUi::GetMousePointer() {
    return impl_->pointer;
}

bool QtUi::ShellOpen(const Text& address) {
    if (!IsOpenableAddress(address)) return false;
    return QDesktopServices::openUrl(QUrl(ToQString(address), QUrl::StrictMode));
}

bool QtUi::ShowHelp(const Text& helpFile, long command, long data) {
    if (!impl_->help) {
        impl_->help = new QTextBrowser;
        impl_->help->setAttribute(Qt::WA_DeleteOnClose, false);
        // The help never keeps the program running once its windows closed.
        impl_->help->setAttribute(Qt::WA_QuitOnClose, false);
        impl_->help->resize(560, 420);
    }
    QTextBrowser* v = impl_->help;
    // A modal dialog blocks every window but its own: asked from one, the
    // help becomes a window of that dialog, so that it can be read and
    // scrolled beside it.
    if (QWidget* modal = QApplication::activeModalWidget(); v->parentWidget() != modal) {
        const QSize size = v->size();
        v->setParent(modal, Qt::Window);
        v->resize(size);
    }
    v->setWindowTitle(QStringLiteral("Help - ") + ToQString(helpFile));
    QFile f(ToQString(helpFile));
    const bool ok = !helpFile.empty() && f.open(QIODevice::ReadOnly);
    if (ok) {
        const QByteArray bytes = f.readAll();
        v->setPlainText(ToQString(Text(bytes.constData(), static_cast<size_t>(bytes.size()))));
    } else {
        v->setPlainText(QStringLiteral("The help file could not be opened:\n") +
                        ToQString(helpFile));
    }
    // HELP_CONTEXT: the topic whose heading carries "(topic N)" comes to the
    // top of the viewer; other commands show the help from its start.
    QTextCursor at(v->document());
    if (ok && command == 1) {
        const QTextCursor found =
            v->document()->find(QStringLiteral("(topic %1)").arg(data), QTextCursor());
        if (!found.isNull()) at = found;
    }
    at.movePosition(QTextCursor::StartOfBlock);
    v->setTextCursor(at);
    v->show();
    v->raise();
    // Scrolled so that the topic's heading is the first line shown.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum());
    v->ensureCursorVisible();
    return ok;
}

Text QtUi::HelpViewerText() const {
    return impl_->help ? FromQString(impl_->help->toPlainText()) : Text();
}

Text QtUi::HelpViewerLine() const {
    return impl_->help ? FromQString(impl_->help->textCursor().block().text()) : Text();
}

void QtUi::PlaySound(const std::vector<unsigned char>& wave, bool loop) {
    StopSound();
    if (wave.empty() || QMediaDevices::audioOutputs().isEmpty()) return;
    auto file = std::make_unique<QTemporaryFile>(QStringLiteral("tnwk-XXXXXX.wav"));
    if (!file->open()) return;
    file->write(reinterpret_cast<const char*>(wave.data()), static_cast<qint64>(wave.size()));
    file->flush();
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(file->fileName()));
    effect->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect->play();
    impl_->soundFile = std::move(file);
    impl_->sound = std::move(effect);
}

void QtUi::StopSound() {
    if (impl_->sound) impl_->sound->stop();
    impl_->sound.reset();
    impl_->soundFile.reset();
}

} // namespace tnwk::forms
