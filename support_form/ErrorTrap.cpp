#include "support_form/ErrorTrap.h"

#include "shell/runtime/Err.h"
#include "support_form/frmErrMn.h"

namespace tnwk {

namespace {
thread_local bool deferring = false;
thread_local bool deferred = false;
} // namespace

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
    if (deferring) {
        deferred = true;
        throw ErrorReportDeferred{};
    }
    VBError e = CurrentError(error);
    // The run time names the project that raised an error when nobody else did.
    if (e.Source.empty()) e.Source = "tnwk";
    Err().Set(e);
    const int answer = SupportForm().DysplayMessage(module_, title_);
    Err().Clear();
    if (answer == 4) return true;  // Retry
    if (answer != 5) left_ = true; // anything but Ignore leaves the procedure
    return false;
}

} // namespace tnwk
