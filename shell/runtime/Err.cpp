/*
 * Models Basic-style errors. VBError is the thrown value, with a number and text; ErrorText
 * supplies the standard message; RaiseError throws. Err gives each thread its own error object,
 * which Set fills from a VBError. OutOfMemoryContext objects form a per-thread stack naming the
 * current work, which CurrentError uses when it turns any caught exception into a VBError.
 */
#include "shell/runtime/Err.h"

#include <new>

namespace tnwk {

VBError::VBError(long number, Text description, Text source, long lastDllError, long erl)
    : Number(number), Description(std::move(description)), Source(std::move(source)),
      LastDllError(lastDllError), Erl(erl) {
    // An empty description takes the standard text, so VBError(9, "") reads "Subscript out of
    // range".
    if (Description.empty()) Description = ErrorText(number);
}

Text ErrorText(long number) {
    switch (number) {
    case 3:
        return "Return without GoSub";
    case 5:
        return "Invalid procedure call or argument";
    case 6:
        return "Overflow";
    case 7:
        return "Out of memory";
    case 9:
        return "Subscript out of range";
    case 11:
        return "Division by zero";
    case 13:
        return "Type mismatch";
    case 35:
        return "Sub or Function not defined";
    case 52:
        return "Bad file name or number";
    case 53:
        return "File not found";
    case 55:
        return "File already open";
    case 57:
        return "Device I/O error";
    case 58:
        return "File already exists";
    case 61:
        return "Disk full";
    case 63:
        return "Bad record number";
    case 70:
        return "Permission denied";
    case 75:
        return "Path/File access error";
    case 76:
        return "Path not found";
    case 91:
        return "Object variable or With block variable not set";
    case 94:
        return "Invalid use of Null";
    case 326:
        return "Resource with identifier not found";
    case 380:
        return "Invalid property value";
    case 424:
        return "Object required";
    case 438:
        return "Object doesn't support this property or method";
    case 448:
        return "Named argument not found";
    case 449:
        return "Argument not optional";
    default:
        // Any number not listed above gets this generic text.
        return "Application-defined or object-defined error";
    }
}

void RaiseError(long number, Text source, Text description) {
    // The arguments are taken as source then description, but VBError's constructor takes
    // description first.
    throw VBError(number, std::move(description), std::move(source));
}

void ErrObject::Set(const VBError& e) {
    Number = e.Number;
    Description = e.Description;
    Source = e.Source;
    LastDllError = e.LastDllError;
    ErlValue = e.Erl;
}

ErrObject& Err() {
    // Each thread has its own, as each Basic thread of execution has: work
    // spread over cores never sees another thread's error.
    static thread_local ErrObject err;
    return err;
}

long Erl() {
    return Err().ErlValue;
}

namespace {

// Top of this thread's context stack; each context links to the one below it through outer_.
thread_local const OutOfMemoryContext* innermostContext = nullptr;

} // namespace

OutOfMemoryContext::OutOfMemoryContext(Text what)
    : what_(std::move(what)), outer_(innermostContext) {
    // The destructor restores the outer context, so contexts must end in reverse order of
    // construction, as scoped objects do.
    innermostContext = this;
}

OutOfMemoryContext::~OutOfMemoryContext() {
    innermostContext = outer_;
}

VBError CurrentError(std::exception_ptr p) {
    try {
        std::rethrow_exception(p);
    } catch (const VBError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        if (!innermostContext) return VBError(7, {});
        // Out-of-memory becomes error 7, naming the innermost context when there is one.
        return VBError(7, ErrorText(7) + " while working on " + innermostContext->what_);
    } catch (const std::exception& e) {
        // Other standard exceptions become error 5 with their what() text; anything else becomes
        // error 5 with the standard text.
        return VBError(5, e.what());
    } catch (...) {
        return VBError(5, {});
    }
}

} // namespace tnwk
