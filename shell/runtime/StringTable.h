// The add-in's numbered texts, compiled in from resources/strings.tsv.
#pragma once

#include "shell/runtime/Variant.h"

namespace tnwk {

// Raises error 326 ("Resource with identifier not found") for an unknown number.
Text LoadResString(long id);

} // namespace tnwk
