/*
 * Checks that runForked() hands each result to the callback in the calling process, and that its
 * return value counts the jobs lost with a worker.
 */
#include "app/ForkedJobs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <unistd.h>

namespace cd {
namespace {

// Results cross from one process to another, so this holds plain values; a pointer would mean
// nothing on the other side.
struct Square {
    int job;
    long value;
    int pid; // the process that worked it out
};

Square square(int job) { return {job, long(job) * job, int(::getpid())}; }

TEST(ForkedJobs, EveryJobComesBackOnceWithItsResultWhateverTheNumberOfWorkers)
{
    // 40 is more workers than the 25 jobs, so some have nothing to do.
    for (const int workers : {1, 3, 8, 40}) {
        std::map<int, Square> got;
        const int missing = runForked<Square>(25, workers, square, [&](int job, const Square& r) {
            EXPECT_TRUE(got.emplace(job, r).second) << "job " << job << " came back twice";
        });
        EXPECT_EQ(missing, 0) << workers;
        ASSERT_EQ(got.size(), 25u) << workers;
        for (const auto& [job, r] : got) {
            EXPECT_EQ(r.job, job);
            EXPECT_EQ(r.value, long(job) * job);
            EXPECT_EQ(r.pid == ::getpid(), workers == 1) << "one worker works here, more work in children";
        }
    }
}

TEST(ForkedJobs, AWorkerThatDiesCostsOnlyItsOwnJobsAndIsCounted)
{
    std::map<int, Square> got;
    // Two workers: the one that takes the odd jobs stops at job 3.
    const int missing = runForked<Square>(
        10, 2,
        [](int job) {
            // _Exit() skips exit handlers and destructors, so the child does not run the test
            // program's own clean-up.
            if (job == 3) std::_Exit(1);
            return square(job);
        },
        [&](int job, const Square& r) { got.emplace(job, r); });
    EXPECT_EQ(missing, 4); // 3, 5, 7 and 9
    // Job 1 belongs to the lost worker too, but was finished before it stopped.
    for (int job : {0, 1, 2, 4, 6, 8}) EXPECT_TRUE(got.count(job)) << job;
}

} // namespace
} // namespace cd
