/*
 * Keeps a file-wide count of nested DoEvents calls, which the scoped Depth struct holds balanced
 * even when a delivered event throws, and lets a set Answer replace message boxes.
 */
#include "environment/EnvironmentUi.h"

namespace tnwk::ide {

namespace {
int gDepth = 0;
}

bool InsideDoEvents() {
    return gDepth > 0;
}

void EnvironmentUi::DoEvents() {
    struct Depth {
        Depth() { ++gDepth; }
        ~Depth() { --gDepth; }
    } depth;
    if (BeforeEvents) BeforeEvents();
    QtUi::DoEvents();
}

int EnvironmentUi::MsgBox(const Text& prompt, long style, const Text& title) {
    if (Answer) return Answer(prompt, style, title);
    return QtUi::MsgBox(prompt, style, title);
}

} // namespace tnwk::ide
