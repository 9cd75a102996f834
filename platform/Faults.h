// Failures on demand, for tests: a step of the atomic batch, or the start of
// a helper thread, fails at its k-th call from now (as if the system had
// refused it) or ends the process there at once (as a kill would). Only
// tests arm it; unarmed, a step costs one relaxed load.
#pragma once

namespace tnwk::platform::faults {

enum class Step {
    WriteTemporary,
    FlushFile,
    CheckUnchanged,
    Backup,
    Journal,
    Move,
    FlushFolder,
    Remove,
    StartThread,
};
enum class Effect { Fail, Kill };

// The call after `skip` calls of the step has the effect; one step at a time.
void Arm(Step step, int skip, Effect effect = Effect::Fail);
void Disarm();
// Whether this call of the step is to fail; with Effect::Kill it does not
// return.
bool Hit(Step step);

} // namespace tnwk::platform::faults
