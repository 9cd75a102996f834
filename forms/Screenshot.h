// Pictures of the add-in's windows for the manual, taken the same way on any
// Qt platform (an offscreen one included, whose windows have no frame).
#pragma once

#include <functional>
#include <string>

namespace tnwk::forms {

class Form;

// Starts the window system for a program that only takes pictures, runs
// `body` and returns what it returns.
int RunWithWindowSystem(int argc, char** argv, const std::function<int()>& body);

// Writes a PNG of the form as a desktop would show it: a title bar in the
// style's colours and a thin frame. False when the file cannot be written.
bool SaveFramedPicture(const Form& form, const std::string& path);

} // namespace tnwk::forms
