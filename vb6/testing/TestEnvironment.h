// The development environment's object model answered over IDispatch by the
// file-backed host: what the add-in's COM client talks to in the tests, with
// the documented member names of VBIDE (VBE.ActiveVBProject,
// CodeModule.InsertLines ...). Every call answered is counted by member name,
// so that a test can tell what a command costs in calls.
#pragma once

#include "shell/vbide/VBIDE.h"
#include "vb6/Dispatch.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tnwk::vb6::testing {

// Calls answered, by "Object.Member" ("CodeModule.InsertLines").
class CallLog {
public:
    void Count(const std::wstring& member);
    std::map<std::wstring, long> Counts() const;
    long Total() const;
    long Of(const std::wstring& member) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::map<std::wstring, long> counts_;
};

// The environment `vbe` (host's) as the VBE object an add-in receives: its
// texts cross as BSTRs decoded from and encoded into `codePage`, its errors
// as the environment raises them (the error number in the HRESULT's low
// word, FACILITY_CONTROL, and the description).
ComRef<IDispatch> ExposeVBE(std::shared_ptr<vbide::VBE> vbe, UINT codePage,
                            std::shared_ptr<CallLog> log);

} // namespace tnwk::vb6::testing
