// What a command-line program does first: its arguments as UTF-8, and
// standard output and error that carry bytes as they are.
#pragma once

#include <string>
#include <vector>

namespace tnwk::platform {

// The program's arguments (the program's name first), each in UTF-8. On
// Windows argv holds them in the ANSI code page, which cannot hold every
// file name, so they are read again from the wide command line.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and standard error pass bytes through unchanged (on
// Windows, no "\n" becomes "\r\n": a diff of a file with CR LF line ends
// must not gain a CR), and a console shows them as UTF-8.
void UseBinaryStandardStreams();

} // namespace tnwk::platform
