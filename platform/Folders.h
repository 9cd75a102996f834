// The per-user folders the programs keep their files in.
#pragma once

#include <filesystem>

namespace tnwk::platform {

// The user's home folder: $HOME, else the account's home, else ".".
std::filesystem::path HomeFolder();

// Where the settings and the add-in list live: $XDG_CONFIG_HOME/tnwk when that
// is an absolute path (the XDG rule: a relative one is ignored), else
// ~/.config/tnwk; on Windows %APPDATA%\tnwk. Read from the environment at
// each call, so tests can point it at a temporary folder. Never ends in a
// separator.
std::filesystem::path SettingsFolder();

// Where the programs keep what they write about themselves (their own error
// log): $XDG_STATE_HOME/tnwk when that is an absolute path, else
// ~/.local/state/tnwk; on Windows %LOCALAPPDATA%\tnwk. Never the programs'
// own folder, which may be a source tree or a read-only share. Read from the
// environment at each call; never ends in a separator.
std::filesystem::path StateFolder();

} // namespace tnwk::platform
