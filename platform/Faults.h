// Failures on demand, for tests: a step of the atomic batch, or the start of
// a helper thread, fails at its k-th call from now (as if the system had
// refused it), ends the process there at once (as a kill would), or stops
// it there (SIGSTOP, POSIX only) so that a test that waits for the stop can
// send a signal that lands exactly at that step. Only tests arm it, in their
// process or through the environment of a program they run; unarmed, a step
// costs one relaxed load.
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
enum class Effect { Fail, Kill, Stop };

// The call after `skip` calls of the step has the effect; one step at a time.
void Arm(Step step, int skip, Effect effect = Effect::Fail);
void Disarm();
// Arms what TNWK_FAULT says, "STEP:SKIP:EFFECT" (for example "move:1:stop":
// the second move stops the process), for a test that runs the program;
// nothing when it is unset or not of that form.
void ArmFromEnvironment();
// Whether this call of the step is to fail; with Effect::Kill it does not
// return.
bool Hit(Step step);

} // namespace tnwk::platform::faults
