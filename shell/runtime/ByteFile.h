// Byte-mode file access: Open ... For Binary, LOF, Seek, Put, Close.
#pragma once

#include "platform/Files.h"
#include "shell/runtime/Variant.h"

#include <optional>

namespace tnwk {

class ByteFile {
public:
    ByteFile() = default;
    ~ByteFile() { Close(); }
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    // Opens for reading and writing, creating the file when missing. Raises
    // 55 when already open, 76 for a missing folder, 70 without permission,
    // 75 otherwise. Every other member raises 52 when the file is not open.
    void Open(const Text& path);
    long long LOF() const;
    // Positions are 1-based, as in Basic: Seek n puts the next write at byte n.
    void Seek(long long position);
    // Writes the bytes at the current position; raises 61 on a full disk.
    void Put(const Text& bytes);
    void Close();
    bool IsOpen() const { return file_.has_value(); }

private:
    std::optional<platform::ReadWriteFile> file_;
    Text path_;
};

} // namespace tnwk
