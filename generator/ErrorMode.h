// How the support form answers a handled error in the user's program: it asks
// (the modal Run-Time Error dialog), or it logs the report and raises the
// error again to the caller, for programs that nobody watches (an ActiveX DLL
// or EXE, a service, a project built for unattended execution), where a modal
// dialog would hang the server and a library's deliberate errors must reach
// their callers.
//
// The mode is chosen per project when the support form is installed or the
// project is instrumented again: the option "ErrorMode" (0 by the project's
// type, 1 always ask, 2 always raise) is resolved against the project and
// written into the project's copy of the form as a constant.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <optional>
#include <string_view>

namespace tnwk {

enum class ErrorMode { Ask, Raise };

// The constant's line in the support form, up to its value ("True"/"False").
inline constexpr std::string_view kRaiseErrorsConstant = "Private Const RAISE_ERRORS As Boolean = ";

// The option ErrorMode as this run resolves it (0, 1 or 2).
int ErrorModeOption();
// The mode the option value gives the project.
ErrorMode ErrorModeFor(int option, const vbide::VBProject& project);
// The project's component of this name (any letter case, as VB compares
// names); null when it has none. The support form and its class are found so.
std::shared_ptr<vbide::VBComponent> ComponentNamed(vbide::VBProject& project,
                                                   std::string_view name);
// "ask" or "raise".
std::string_view ErrorModeName(ErrorMode mode);
// The module line of the constant in the support form's code; 0 when the
// form has none (a copy installed before the mode existed).
long RaiseErrorsLine(const vbide::CodeModule& form);
// The mode the project's support form is set to; none when the project has
// no support form. A form without the constant always asks.
std::optional<ErrorMode> InstalledErrorMode(vbide::VBProject& project);

// The mode a project uses, for info and check: its support form's, or for a
// project without one, what insertion would set (the stored ErrorMode
// option), and a short account of why.
struct ProjectErrorMode {
    ErrorMode Mode = ErrorMode::Ask;
    Text Why;
};
ProjectErrorMode ErrorModeOfProject(vbide::VBProject& project);
// "Error mode: raise (...)" or "Error mode: ask (...)", one line.
Text ErrorModeLine(const ProjectErrorMode& mode);

} // namespace tnwk
