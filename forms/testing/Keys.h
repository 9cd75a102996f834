// Keys as a user presses them in the offscreen tests: to whatever widget has
// the focus, so that a test cannot reach a widget the user could not.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace tnwk::testing {

// A key pressed and released on whatever has the focus (the release goes to
// where the focus is after the press), then the events it caused.
inline void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
    QApplication::processEvents();
}

} // namespace tnwk::testing
