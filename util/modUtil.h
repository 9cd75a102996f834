// Small text and path helpers shared by the whole add-in. Each reports its own
// run-time errors through the support form (module "modUtil") and, when the
// answer leaves it, returns what it has built so far.
#pragma once

#include "shell/runtime/Collection.h"

#include <initializer_list>
#include <vector>

namespace tnwk {

// A printf-like formatter. "%s" and "%d" insert the next argument's text form,
// "%c" the character with the next argument's code (0..255, rounded half to
// even); a Null argument inserts nothing but is consumed. "%" before any other
// character gives that character ("%%" gives "%"); a "%" at the very end gives
// nothing. Directive letters are case-sensitive. A directive with no argument
// left inserts nothing; extra arguments are ignored.
Text FormatString(const Text& format, std::initializer_list<Variant> args);
Text FormatString(const Text& format, const std::vector<Variant>& args);

// The items' text forms with the separator between them, none at the end.
Text LinesCollecttionToString(const Collection& list, const Text& separator);

// Removes every item, last first; does nothing without a list.
void ClearCollection(Collection* list);

// The add-in's folder (App().Path) ending in a backslash.
Text GetAppPath();

// The path without surrounding spaces (tabs stay), ending in a backslash; ""
// gives "\".
Text GetPathWithBarra(const Text& path);

// The add-in joins paths the Basic way, with backslashes
// (GetAppPath() + "Template\frmErrMn.frm"); this turns such a path into one
// the file system understands by turning every backslash into a slash.
Text ToPosixPath(const Text& basicPath);

} // namespace tnwk
