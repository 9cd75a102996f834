#include "platform/Log.h"

#include "platform/windows/Wide.h"

#include <windows.h>

namespace tnwk::platform {

namespace fs = std::filesystem;

namespace {

HANDLE OpenForAppending(const fs::path& file) {
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end
    // of the file, wherever other processes left it.
    return ::CreateFileW(file.c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

std::optional<Error> AppendToLog(const fs::path& file, std::string_view bytes,
                                 std::uint64_t limit) {
    HANDLE h = OpenForAppending(file);
    if (h == INVALID_HANDLE_VALUE) return windows::LastError("cannot open the log");
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h, &size) && size.QuadPart > 0 &&
        static_cast<std::uint64_t>(size.QuadPart) + bytes.size() > limit) {
        ::CloseHandle(h);
        fs::path old = file;
        old += L".1";
        // Another process that has the log open keeps the move from
        // happening; the entry then goes to the log as it is.
        ::MoveFileExW(file.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING);
        h = OpenForAppending(file);
        if (h == INVALID_HANDLE_VALUE) return windows::LastError("cannot open the log");
    }
    while (!bytes.empty()) {
        const DWORD chunk =
            bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) {
            Error e = windows::LastError("cannot write the log");
            ::CloseHandle(h);
            return e;
        }
        bytes.remove_prefix(written);
    }
    ::CloseHandle(h);
    return std::nullopt;
}

} // namespace tnwk::platform
