// The run time's error object and the exception that carries an error.
//
// A Basic run-time error travels as a VBError. Whoever catches it to report it
// copies it into Err() first, so that the report reads the error the way a
// Basic handler reads Err and Erl.
#pragma once

#include <memory>

#include "shell/runtime/Variant.h"

#include <exception>
#include <new>

namespace tnwk {

class VBError : public std::exception {
public:
    VBError(long number, Text description, Text source = {}, long lastDllError = 0, long erl = 0);
    const char* what() const noexcept override { return Description.c_str(); }

    long Number;
    Text Description;
    Text Source;
    long LastDllError;
    long Erl;
};

// The texts of the run time's own error numbers (5, 6, 9, 13, 35, 53, 75 ...).
Text ErrorText(long number);

// Throws VBError(number) with the run time's own description unless one is given.
[[noreturn]] void RaiseError(long number, Text source = {}, Text description = {});

struct ErrObject {
    long Number = 0;
    Text Description;
    Text Source;
    long LastDllError = 0;
    long ErlValue = 0;

    void Clear() { *this = ErrObject{}; }
    void Set(const VBError& e);
};

// The error object of the calling thread (the user-interface thread has the
// one the add-in reports).
ErrObject& Err();
long Erl();

// Turns any exception in flight into a VBError: a VBError is kept, anything
// else becomes error 5 or 7 (out of memory) with its message as description;
// error 7 names what the thread's innermost OutOfMemoryContext names.
VBError CurrentError(std::exception_ptr p);

// While one lives, an out-of-memory error of its thread names `what` (the
// file being read or walked), so that the report says where memory ran out.
// Nested contexts name the innermost.
class OutOfMemoryContext {
public:
    explicit OutOfMemoryContext(Text what);
    ~OutOfMemoryContext();
    OutOfMemoryContext(const OutOfMemoryContext&) = delete;
    OutOfMemoryContext& operator=(const OutOfMemoryContext&) = delete;

private:
    Text what_;
    const OutOfMemoryContext* outer_;
    friend VBError CurrentError(std::exception_ptr p);
};

// Runs f; a std::bad_alloc from it leaves as error 7 naming `what`.
template <class F> decltype(auto) NamingOutOfMemory(const Text& what, F&& f) {
    OutOfMemoryContext context(what);
    try {
        return f();
    } catch (const std::bad_alloc&) {
        throw CurrentError(std::current_exception());
    }
}

// The object an object variable refers to; error 91 ("Object variable or
// With block variable not set") when it refers to none.
template <class T> T& Ref(const std::shared_ptr<T>& p) {
    if (!p) RaiseError(91);
    return *p;
}

} // namespace tnwk
