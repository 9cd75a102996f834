// The two small state machines that find argument names in a declaration and
// Dim/Static names in a body, over the tokenizer's stream (comments removed,
// continuation underscores invisible). They are not parsers: their exact
// transitions decide which names are found.
//
// Names are taken as the token stream gives them, a type character such as %
// or $ included. With bUnknowTypes false a name declared "As <type>" is taken
// only for the eleven dumpable types; a name without "As" is always taken.
#pragma once

#include "shell/runtime/Collection.h"

#include <string_view>

namespace tnwk {

// "Byte", "Boolean", "Integer", "Long", "Single", "Double", "Date",
// "Currency", "Decimal", "Variant", "String".
bool IsDumpableType(std::string_view type);

// Adds the argument names of a declaration to `out`. Words inside string
// literals (default values) are never names. When the declaration holds one
// header per branch of a conditional block, only names that every header
// takes are added, in the first header's order.
void ScanArguments(std::string_view prototype, bool bUnknowTypes, Collection& out);

// Adds the names declared with Dim or Static in `text` to `out`.
void ScanVariables(std::string_view text, bool bUnknowTypes, Collection& out);

// Like ScanVariables, but only the names that exist whichever branches of the
// text's conditional blocks (#If ... #End If) are compiled: those declared
// outside every block, or in every branch of a block that has an #Else. Each
// name once. Generated code that names a variable declared in one branch only
// would not compile when that branch is off.
void ScanUnconditionalVariables(std::string_view text, bool bUnknowTypes, Collection& out);

// The statements that follow the declaration on its last line, after a
// top-level ":" (comments removed); empty when there are none.
Text StatementsAfterDeclaration(std::string_view prototype);

} // namespace tnwk
