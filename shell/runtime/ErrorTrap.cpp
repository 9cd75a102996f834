/*
 * Holds the per-thread state that ErrorTrap::Report consults: the innermost scoped reporter, with
 * each ReportErrorsTo keeping the one before it to restore, a process-wide default read atomically
 * by every thread, and the two deferral flags that DeferErrorReports sets and Happened reads.
 */
#include "shell/runtime/ErrorTrap.h"

#include "shell/runtime/Err.h"

#include <atomic>

namespace tnwk {

namespace {
thread_local bool deferring = false;
thread_local bool deferred = false;
thread_local ErrorReporter* scoped = nullptr;
std::atomic<ErrorReporter*> processDefault = nullptr;
} // namespace

ReportErrorsTo::ReportErrorsTo(ErrorReporter& reporter) : previous_(scoped) {
    scoped = &reporter;
}

ReportErrorsTo::~ReportErrorsTo() {
    scoped = previous_;
}

void SetDefaultErrorReporter(ErrorReporter* reporter) {
    processDefault = reporter;
}

DeferErrorReports::DeferErrorReports() {
    deferring = true;
    deferred = false;
}

DeferErrorReports::~DeferErrorReports() {
    deferring = false;
}

bool DeferErrorReports::Happened() const {
    return deferred;
}

bool ErrorTrap::Report(std::exception_ptr error) {
    // Checked before any reporter is looked up, so nothing is asked inside a deferral scope.
    if (deferring) {
        deferred = true;
        throw ErrorReportDeferred{};
    }
    ErrorReporter* reporter = scoped ? scoped : processDefault.load();
    // With no reporter at all, the original exception leaves unchanged, not turned into a VBError.
    if (!reporter) std::rethrow_exception(error);
    VBError e = CurrentError(error);
    // The run time names the project that raised an error when nobody else did.
    if (e.Source.empty()) e.Source = "tnwk";
    Err().Set(e);
    const int answer = reporter->ReportError(module_, title_);
    Err().Clear();
    if (answer == 4) return true;  // Retry
    if (answer != 5) left_ = true; // anything but Ignore leaves the procedure
    return false;
}

} // namespace tnwk
