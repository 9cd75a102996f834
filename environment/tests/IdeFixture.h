// The desktop environment for one test (IdeTest.h) with the main window's
// toolkit side, for the tests of environment/ that drive its widgets.
#pragma once

#include "environment/MainWindow.h"
#include "environment/testing/IdeTest.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <string>

namespace tnwk::testing {

inline std::string EditorText(QPlainTextEdit& e) {
    return e.toPlainText().toStdString();
}

} // namespace tnwk::testing
