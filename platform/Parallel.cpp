#include "platform/Parallel.h"
#include "platform/Faults.h"
#include "platform/Startup.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace tnwk::platform {

size_t WorkerCount() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunBeside(size_t threads, const std::function<void(size_t)>& work,
               const std::function<void()>& meanwhile) {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads);
    for (size_t t = 0; t < threads; ++t) {
        if (faults::Hit(faults::Step::StartThread))
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        helpers.emplace_back([&work, t] {
            PrepareThreadHeap();
            work(t);
        });
    }
    meanwhile();
}

void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
    const size_t cores = WorkerCount();
    const size_t helpers = std::min(cores, count) > 0 ? std::min(cores, count) - 1 : 0;
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            work(i);
    };
    try {
        RunBeside(
            helpers, [&](size_t) { run(); }, run);
    } catch (const std::system_error&) {
        // A helper could not be started (the system is out of threads): the
        // ones that were have finished their part on the way out, and this
        // thread does the rest.
        run();
    }
}

} // namespace tnwk::platform
