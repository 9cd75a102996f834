// The tests that register the add-in's DLL take turns, whichever process
// runs them: the registration is the user's (and under Wine the machine's),
// and one test's unregistration takes away the class another one creates.
#pragma once

#include <windows.h>

namespace tnwk::vb6 {

class RegistrationLock {
public:
    RegistrationLock() : mutex_(::CreateMutexW(nullptr, FALSE, L"Local\\tnwk-addin-registration")) {
        // WAIT_ABANDONED (a test that ended without its turn's end) is a turn too.
        if (mutex_) ::WaitForSingleObject(mutex_, INFINITE);
    }
    ~RegistrationLock() {
        if (!mutex_) return;
        ::ReleaseMutex(mutex_);
        ::CloseHandle(mutex_);
    }
    RegistrationLock(const RegistrationLock&) = delete;
    RegistrationLock& operator=(const RegistrationLock&) = delete;

private:
    HANDLE mutex_;
};

} // namespace tnwk::vb6
