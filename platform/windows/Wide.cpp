/*
 * Converts strings between UTF-8 and UTF-16 through MultiByteToWideChar and WideCharToMultiByte.
 * Each conversion makes two calls: the first measures the result and the second fills a buffer of
 * exactly that size. SystemMessage and KindOfCode turn a Win32 error code into text and an
 * ErrorKind, and LastError combines both for the thread's current code.
 */
#include "platform/windows/Wide.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tnwk::platform::windows {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    // This call only validates the input: with MB_ERR_INVALID_CHARS it returns 0 on any invalid
    // UTF-8 sequence, and that choice of code page follows below.
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, 0);
    // The fallback is a single-byte code page, so each input byte becomes one wide character and
    // none is rejected.
    const UINT cp = n > 0 ? CP_UTF8 : 1252;
    const DWORD flags = n > 0 ? MB_ERR_INVALID_CHARS : 0;
    // The input is measured again because the length depends on the code page; for valid UTF-8
    // this repeats the first count.
    const int size =
        ::MultiByteToWideChar(cp, flags, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // Because the input length is passed explicitly, size excludes any terminator and the string
    // holds exactly the converted characters.
    std::wstring out(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(cp, flags, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    // Here size is a byte count; the default-character arguments stay null, as CP_UTF8 requires.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size,
                          nullptr, nullptr);
    return out;
}

std::string SystemMessage(unsigned long code) {
    wchar_t* buffer = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text and store its pointer through &buffer,
    // hence the cast; LocalFree below releases it.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text =
        n && buffer ? Utf8(std::wstring_view(buffer, n)) : "system error " + std::to_string(code);
    if (buffer) ::LocalFree(buffer);
    // A message such as "Access is denied.\r\n" is trimmed to "Access is denied".
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text;
}

ErrorKind KindOfCode(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ErrorKind::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return ErrorKind::AccessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ErrorKind::DiskFull;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_NOT_READY:
    case ERROR_GEN_FAILURE:
        return ErrorKind::DeviceError;
    default:
        return ErrorKind::Other;
    }
}

Error LastError(std::string what) {
    // The code is read once, first, and then passed on, so calls made inside SystemMessage cannot
    // replace it.
    const DWORD code = ::GetLastError();
    return Error{KindOfCode(code), std::move(what), SystemMessage(code)};
}

} // namespace tnwk::platform::windows
