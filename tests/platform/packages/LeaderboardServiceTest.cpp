/*
 * Checks that a leaderboard service hands its results to game code on the main thread, at a frame,
 * whether the provider is called on a worker or inline. A scripted provider answers immediately
 * with fixed data. Tests make a request, wait until the service is idle, and step the world, which
 * is when completions run. Between those two points a test can look at the undelivered state, or
 * destroy the board or service that asked.
 */
#include "platform/packages/leaderboard/LeaderboardService.h"

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace cd::test {
namespace {

// Answers at once, and records on which thread each call ran.
class ScriptedProvider final : public LeaderboardProvider {
public:
    std::optional<LeaderboardUser> signIn() override
    {
        calledOn = std::this_thread::get_id();
        return LeaderboardUser{"Ada", "a1", true};
    }
    std::optional<std::vector<LeaderboardEntry>> loadScores(const std::string& board) override
    {
        // An empty optional is a failed load, which differs from a board that has no rows.
        if (board != "known") return std::nullopt;
        return std::vector<LeaderboardEntry>{{"a1", "Ada", 12, 1}, {"b2", "Bo", 7, 2}};
    }
    bool reportScore(const std::string&, std::int64_t score) override { return score >= 0; }
    std::optional<LeaderboardStanding> loadStanding(const std::string&, int, int) override { return std::nullopt; }
    bool online() const override { return true; }

    // Atomic because in worker mode it is written on the worker's thread and read by the test's.
    std::atomic<std::thread::id> calledOn{};
};

class LeaderboardServiceTest : public ::testing::TestWithParam<LeaderboardService::Threading> {
protected:
    LeaderboardServiceTest()
    {
        log.setEchoToStderr(false);
        auto scripted = std::make_unique<ScriptedProvider>();
        // Taken before ownership moves into the service, so the pointer is valid only while the
        // service lives.
        provider = scripted.get();
        service = std::make_unique<LeaderboardService>(world, std::move(scripted), GetParam());
    }
    // The order matters: the wait makes sure the answer has arrived, and the frame delivers it. A
    // frame taken first could run before there was anything to deliver.
    void settle()
    {
        service->waitUntilIdle();
        world.step(1.0f / 60.0f);
    }

    Log log;
    MemoryStore store;
    World world{log, store};
    ScriptedProvider* provider = nullptr;
    // Declared last so that it is destroyed first, while the world it was built on still exists.
    std::unique_ptr<LeaderboardService> service;
};

TEST_P(LeaderboardServiceTest, CompletionsRunOnTheMainThreadAtTheNextFrameOnly)
{
    std::thread::id deliveredOn;
    bool signedIn = false;
    service->signIn([&](bool ok) {
        signedIn = ok;
        deliveredOn = std::this_thread::get_id();
    });
    // The provider has answered by now, so a completion that ran early would show up in the next
    // two checks.
    service->waitUntilIdle();
    EXPECT_FALSE(signedIn) << "nothing before the frame";
    EXPECT_FALSE(service->signedIn());
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_EQ(service->localUser().userName, "Ada");
    EXPECT_TRUE(service->localUser().underage);
    const bool onWorker = GetParam() == LeaderboardService::Threading::worker;
    // The provider must have run on a different thread in worker mode and on this very thread in
    // inline mode.
    EXPECT_EQ(provider->calledOn.load() != std::this_thread::get_id(), onWorker);
    EXPECT_EQ(LeaderboardService::of(world), service.get());
}

TEST_P(LeaderboardServiceTest, ABoardKeepsTheRowsOfItsLastGoodLoad)
{
    auto board = service->createLeaderboard();
    board->setId("known");
    std::vector<bool> outcomes;
    board->loadScores([&](bool ok) { outcomes.push_back(ok); });
    settle();
    board->setId("unknown");
    board->loadScores([&](bool ok) { outcomes.push_back(ok); });
    settle();
    // The second load reports failure, yet the two rows of the first stay in place, even though
    // the id has changed.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    ASSERT_EQ(board->scores().size(), 2u);
    EXPECT_EQ(board->scores()[1].formatted(), "#2 Bo (b2): 7");
}

TEST_P(LeaderboardServiceTest, AnAnswerForABoardOrServiceThatIsGoneIsDropped)
{
    auto board = service->createLeaderboard();
    board->setId("known");
    bool called = false;
    board->loadScores([&](bool) { called = true; });
    service->waitUntilIdle();
    // The answer is already waiting when the board goes, so the drop has to happen at delivery.
    board.reset();
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(called);

    service->reportScore(3, "known", [&](bool) { called = true; });
    // No wait here: in worker mode the report may still be under way when the service is
    // destroyed.
    service.reset();
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(LeaderboardService::of(world), nullptr);
}

// Runs every test above once per threading mode.
INSTANTIATE_TEST_SUITE_P(Threading, LeaderboardServiceTest,
                         ::testing::Values(LeaderboardService::Threading::worker, LeaderboardService::Threading::inline_));

} // namespace
} // namespace cd::test
