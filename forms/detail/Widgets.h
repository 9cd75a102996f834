// The widgets behind surfaces and forms, and the translation of toolkit
// events. Private to the forms layer.
#pragma once

#include "forms/Form.h"

#include <QDialog>
#include <QWidget>
#include <functional>

namespace tnwk::forms::detail {

// Runs an event handler; nothing it throws may cross the toolkit's event
// loop, so an error that a handler let through ends that handler only.
void GuardedCall(const std::function<void()>& handler);

int VbButtons(Qt::MouseButtons b);
int VbShift(Qt::KeyboardModifiers m);
// The Basic key code of a toolkit key (0 for keys the add-in never sees).
int VbKeyCode(int qtKey);
int QtKeyFromVb(int keyCode);

// Selects the next (step 1) or previous (step -1) tab, wrapping around, of
// the first shown tab strip of a window, as a click on it would, and gives
// the row of tabs the focus. False when the window shows no tab strip.
bool StepTabStrip(QWidget& window, int step);

// The widget of panels, user controls and user documents.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
};

// The widget of forms: Enter presses the default button (or the focused
// one), Escape the cancel button; the close box unloads the form.
class FormWidget : public QDialog {
public:
    FormWidget();
    void reject() override;
    void accept() override {}

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;

private:
    bool PressButton(const char* property);
};

} // namespace tnwk::forms::detail
