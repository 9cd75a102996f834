/*
 * Decides how a project's support form answers errors. ErrorModeOfProject prefers the mode written
 * into the project's installed support form, found by name and read from its declaration lines.
 * For a project without that form, it falls back to the ErrorMode option resolved against the
 * project's type. ErrorModeLine turns the result and its reason into one line of text.
 */
#include "generator/ErrorMode.h"

#include "generator/CodeBlocks.h"
#include "generator/GenerationOptions.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Variant.h"

namespace tnwk {

int ErrorModeOption() {
    // The option's text, "0" when unset, is converted through Variant.
    return static_cast<int>(Variant(ReadOptionText("ErrorMode", 0)).ToLong());
}

std::shared_ptr<vbide::VBComponent> ComponentNamed(vbide::VBProject& project,
                                                   std::string_view name) {
    const std::shared_ptr<vbide::VBComponents> components = project.VBComponents();
    // Components are numbered from 1, and the count is read once before the loop.
    for (long i = 1, n = components->Count(); i <= n; ++i) {
        std::shared_ptr<vbide::VBComponent> c = components->Item(i);
        // The first component whose name matches is returned, so a later one with the same name is
        // never seen.
        if (EqualsNoCase(c->Name(), name)) return c;
    }
    return nullptr;
}

ErrorMode ErrorModeFor(int option, const vbide::VBProject& project) {
    // Any value other than 1 or 2, not only 0, falls through to the project's type.
    if (option == 1) return ErrorMode::Ask;
    if (option == 2) return ErrorMode::Raise;
    return project.RunsUnattended() ? ErrorMode::Raise : ErrorMode::Ask;
}

std::string_view ErrorModeName(ErrorMode mode) {
    return mode == ErrorMode::Raise ? "raise" : "ask";
}

long RaiseErrorsLine(const vbide::CodeModule& form) {
    // Only the declaration section is searched, from its first line through its last.
    const long last = form.CountOfDeclarationLines();
    long found = 0;
    // A module with no declaration lines is not walked, leaving found at 0.
    if (last >= 1)
        vbide::Engine(form).ForEachLine(1, last, [&](long i, std::string_view line) {
            // Only the first line that starts with the constant's text at column 0 counts, so an
            // indented copy is not matched.
            if (!found && line.substr(0, kRaiseErrorsConstant.size()) == kRaiseErrorsConstant)
                found = i;
        });
    return found;
}

std::optional<ErrorMode> InstalledErrorMode(vbide::VBProject& project) {
    const std::shared_ptr<vbide::VBComponent> form = ComponentNamed(project, kSupportFormName);
    // A component without a code module counts as no support form.
    if (!form || !form->CodeModule()) return std::nullopt;
    const long line = RaiseErrorsLine(*form->CodeModule());
    if (line == 0) return ErrorMode::Ask;
    const Text text = form->CodeModule()->Lines(line, 1);
    // The four characters after the prefix decide the mode, with case significant: "= True" gives
    // Raise, while "= False", "= true" or anything else gives Ask.
    return text.compare(kRaiseErrorsConstant.size(), 4, "True") == 0 ? ErrorMode::Raise
                                                                     : ErrorMode::Ask;
}

ProjectErrorMode ErrorModeOfProject(vbide::VBProject& project) {
    ProjectErrorMode out;
    if (const std::optional<ErrorMode> installed = InstalledErrorMode(project)) {
        out.Mode = *installed;
        out.Why = "as the project's support form is set";
        return out;
    }
    const int option = ErrorModeOption();
    out.Mode = ErrorModeFor(option, project);
    // The tests follow ErrorModeFor's order, so the reason always matches the mode just chosen.
    out.Why = option == 1                ? "the option ErrorMode is 1"
              : option == 2              ? "the option ErrorMode is 2"
              : project.RunsUnattended() ? "an ActiveX DLL or EXE, or an unattended project"
                                         : "a project with a user interface";
    out.Why += "; set in the support form when insertion adds it";
    return out;
}

Text ErrorModeLine(const ProjectErrorMode& mode) {
    Text line = "Error mode: ";
    line += ErrorModeName(mode.Mode);
    line += mode.Mode == ErrorMode::Raise
                ? " (a handled error is logged and raised again to the caller; "
                : " (a handled error is logged and shown in the Run-Time Error dialog; ";
    line += mode.Why;
    line += ')';
    return line;
}

} // namespace tnwk
