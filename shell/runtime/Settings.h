// The per-user settings store: text values under application, section and key.
//
// Backed by an INI-style file at $XDG_CONFIG_HOME/tnwk/settings.ini (default
// ~/.config/tnwk/settings.ini). Key names compare without regard to letter
// case. Every write re-reads the file under an exclusive lock and replaces it
// atomically, so two processes writing at once lose no key. A file that cannot
// be read or parsed raises an error naming the file and line; it is never reset.
#pragma once

#include "shell/runtime/Variant.h"

namespace tnwk {

Text GetSetting(const Text& appName, const Text& section, const Text& key,
                const Text& defaultValue = {});
void SaveSetting(const Text& appName, const Text& section, const Text& key, const Text& value);

// The file the store uses now (recomputed from the environment at each call).
Text SettingsFilePath();

} // namespace tnwk
