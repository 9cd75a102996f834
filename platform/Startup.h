// What a program does first: its arguments as UTF-8, standard output and
// error that carry bytes as they are, and a heap ready for whole projects.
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

// Both front ends call it before anything is allocated. A project held in
// memory is millions of small blocks that live until it is closed; on Linux
// with the GNU C library the heap then grows in one step of address space
// (memory is used only as it is touched) marked for transparent huge pages,
// so that filling it costs one page fault per 2 MB instead of one per 4 KB;
// memory once used stays with the program for the next project. Elsewhere it
// does nothing.
void PrepareHeapForProjects();
// The same for the heap of a helper thread (ParallelFor's helpers call it
// first): once PrepareHeapForProjects has run, the heap the thread allocates
// from grows in one step too, instead of a system call for every few pages
// that a component read on that thread takes. Does nothing otherwise.
void PrepareThreadHeap();

} // namespace tnwk::platform
