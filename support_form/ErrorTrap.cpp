#include "support_form/ErrorTrap.h"

#include "shell/runtime/Err.h"
#include "support_form/frmErrMn.h"

namespace tnwk {

bool ErrorTrap::Report(std::exception_ptr error) {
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
