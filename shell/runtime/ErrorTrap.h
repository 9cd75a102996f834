// The add-in's own error reporting.
//
// Every procedure of the add-in names its module and title once and runs its
// steps through the trap:
//
//     ErrorTrap trap("modUtil", "Function FormatString");
//     trap([&] { ... step 1 ... });
//     trap([&] { ... step 2 ... });
//     return result; // what was built so far, also after Abort
//
// On a run-time error inside a step (any exception) the trap copies it into
// Err() and hands the module and title to the error reporter of this thread:
// the one a ReportErrorsTo scope installed (a command's support form), else
// the process's default (SetDefaultErrorReporter; the support form of the
// program, which installs itself when the program has one). Without either
// the error goes to the caller, as an error without a handler does. Retry (4) runs the failing step
// again (and asks again if it fails again), Ignore (5) goes on with the next step, any other answer
// leaves the procedure: every later step of this trap is skipped. Err() is cleared once the answer
// is acted on, as Resume and leaving a procedure clear it.
//
// An error raised by the report itself is not caught: it goes to the caller,
// as an error inside a handler does.
//
// Work spread over several threads cannot ask the user. On a thread inside a
// DeferErrorReports scope a trap does not report what it catches: it notes
// that an error happened and raises ErrorReportDeferred, which every
// enclosing trap passes on. The work is then to be done again on the thread
// that can ask, where the same error is reported as usual.
//
// QuietTrap serves the routines that ignore every error: a failing step is
// skipped and the next one runs.
#pragma once

#include <exception>

namespace tnwk {

// What shows the add-in's own run-time errors and asks what to do.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    // Reports the error in Err(), raised in procedure `title` of module
    // `moduleName`; returns the answer: 4 Retry, 5 Ignore, anything else
    // leaves the procedure. An error it raises goes to the trap's caller.
    virtual int ReportError(const char* moduleName, const char* title) = 0;
};

// The reporter of traps on this thread while the scope lasts; the one before
// it comes back at its end.
class ReportErrorsTo {
public:
    explicit ReportErrorsTo(ErrorReporter& reporter);
    ~ReportErrorsTo();
    ReportErrorsTo(const ReportErrorsTo&) = delete;
    ReportErrorsTo& operator=(const ReportErrorsTo&) = delete;

private:
    ErrorReporter* previous_;
};

// The reporter of every thread without a ReportErrorsTo scope; none clears
// it. A process service: set once, at start-up.
void SetDefaultErrorReporter(ErrorReporter* reporter);

class ErrorTrap {
public:
    // Both texts must outlive the trap; they are string literals in practice.
    ErrorTrap(const char* moduleName, const char* title) : module_(moduleName), title_(title) {}
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Runs one step; returns true when it completed (not skipped, not failed).
    template <class F> bool operator()(F&& step) {
        if (left_) return false;
        for (;;) {
            try {
                step();
                return true;
            } catch (...) {
                if (!Report(std::current_exception())) return false;
            }
        }
    }

    // True once an answer other than Retry or Ignore has left the procedure.
    bool Left() const { return left_; }

private:
    // Reports the error; true when the step is to run again.
    bool Report(std::exception_ptr error);

    const char* module_;
    const char* title_;
    bool left_ = false;
};

struct ErrorReportDeferred {};

class DeferErrorReports {
public:
    DeferErrorReports();
    ~DeferErrorReports();
    DeferErrorReports(const DeferErrorReports&) = delete;
    DeferErrorReports& operator=(const DeferErrorReports&) = delete;

    // True once a trap on this thread caught an error inside the scope (even
    // where a quiet trap swallowed what was raised for it).
    bool Happened() const;
};

class QuietTrap {
public:
    template <class F> bool operator()(F&& step) noexcept {
        try {
            step();
            return true;
        } catch (...) {
            return false;
        }
    }
};

} // namespace tnwk
