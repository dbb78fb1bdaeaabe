#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

namespace cd {

// Runs jobs 0 to count-1 in up to `workers` child processes, each a copy of this one made
// once everything the jobs share has been loaded, so that no job shares state with
// another while it runs. Each result comes back to this process as bytes, and `done` is
// called here for each, in the order they arrive. Where the platform cannot make a child,
// the jobs run here, one after another. Returns how many jobs delivered no result (a
// child that died).
int runForkedBytes(int count, int workers, std::size_t resultSize, const std::function<void(int job, void* result)>& run,
                   const std::function<void(int job, const void* result)>& done);

template <class Result, class Run, class Done>
int runForked(int count, int workers, Run run, Done done)
{
    static_assert(std::is_trivially_copyable_v<Result>, "results travel between processes as bytes");
    return runForkedBytes(
        count, workers, sizeof(Result), [&](int job, void* out) { *static_cast<Result*>(out) = run(job); },
        [&](int job, const void* in) {
            Result r;
            std::memcpy(&r, in, sizeof r);
            done(job, r);
        });
}

} // namespace cd
