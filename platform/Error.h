// How the platform layer reports a failure: by value, never by raising. The
// layer sits below the run time, so it cannot know Basic's error numbers; the
// caller turns an Error into its own message and error number.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace tnwk::platform {

// The few kinds of failure a caller maps to different error numbers; every
// other cause is Other and is told apart by its Reason text only.
enum class ErrorKind {
    Other,
    NotFound,
    AccessDenied,
    DiskFull,
    DeviceError,
    NotRegularFile,
    Exists,      // the name is taken
    Interrupted, // a signal to end the program came first
};

struct Error {
    ErrorKind Kind = ErrorKind::Other;
    std::string What;   // the step that failed, lower case: "cannot create a temporary file"
    std::string Reason; // the system's own words for the cause: "Permission denied"
};

// A value or the Error that prevented it.
template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return v_.index() == 0; }
    T& operator*() { return std::get<0>(v_); }
    const T& operator*() const { return std::get<0>(v_); }
    T* operator->() { return &std::get<0>(v_); }
    const T* operator->() const { return &std::get<0>(v_); }
    // Only on failure.
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

} // namespace tnwk::platform
