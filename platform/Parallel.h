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

} // namespace tnwk::platform
