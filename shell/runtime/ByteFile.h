// Byte-mode file access: Open ... For Binary, LOF, Seek, Put, Close.
#pragma once

#include "shell/runtime/Variant.h"

#include <cstdio>

namespace tnwk {

class ByteFile {
public:
    ByteFile() = default;
    ~ByteFile() { Close(); }
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    // Opens for reading and writing, creating the file when missing.
    // Raises error 75 (Path/File access error) or 53 (File not found).
    void Open(const Text& path);
    long long LOF() const;
    // Positions are 1-based, as in Basic: Seek n puts the next write at byte n.
    void Seek(long long position);
    void Put(const Text& bytes);
    void Close();
    bool IsOpen() const { return f_ != nullptr; }

private:
    std::FILE* f_ = nullptr;
};

} // namespace tnwk
