// Independent pieces of work spread over the machine's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace tnwk::platform {

// Runs work(0) ... work(count - 1), in no particular order, on up to as many
// threads as the machine has cores (the calling thread is one of them), and
// returns when every piece is done. `work` must not throw: a piece that can
// fail keeps its error for the caller to raise in order.
void ParallelFor(size_t count, const std::function<void(size_t)>& work);

// How many threads ParallelFor and RunBeside work on: the machine's cores.
size_t WorkerCount();

// Runs work(0) ... work(threads - 1), each on a helper thread of its own,
// while the calling thread runs `meanwhile` (which is to return once the
// helpers' work is done, or about to be: it learns that from the work);
// returns when all have returned. Neither may throw. When the system cannot
// start a helper, raises std::system_error once those it started have
// returned, without running `meanwhile` (ParallelFor then does the work on
// the calling thread).
void RunBeside(size_t threads, const std::function<void(size_t)>& work,
               const std::function<void()>& meanwhile);

} // namespace tnwk::platform
