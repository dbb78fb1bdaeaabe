/*
 * Drives an Advertising component through initialisation, listener reports and showing placements,
 * with a listener that records what it hears and a provider whose readiness the test sets by hand.
 * Reports made on any thread are queued and reach the listeners in the next world step, so the
 * tests step the world before they look at what was heard. Log lines are checked as well, because
 * an ignored or refused initialisation shows itself there.
 */
#include "platform/engine/World.h"
#include "platform/packages/Advertising.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace cd {
namespace {

// Writes down every report it receives and the thread it came on.
struct Listener final : AdvertisingListener {
    std::vector<std::string> reports;
    std::vector<std::thread::id> threads;
    void note(std::string report)
    {
        // Both lists grow together, so threads[i] is the thread on which reports[i] arrived.
        reports.push_back(std::move(report));
        threads.push_back(std::this_thread::get_id());
    }
    void onAdvertisingReady(const std::string& placement) override { note("ready " + placement); }
    void onAdvertisingStarted(const std::string& placement) override { note("started " + placement); }
    void onAdvertisingError(const std::string& message) override { note("error " + message); }
    void onAdvertisingFinished(const std::string& placement, ShowResult result) override
    {
        // The result is written as its number: the tests below expect 1 for Skipped and 0 for a
        // show that was refused.
        note("finished " + placement + " " + std::to_string(int(result)));
    }
};

// A provider whose one placement is ready when told, and that remembers what it showed.
struct ScriptedProvider final : AdProvider {
    bool ready = false;
    std::vector<std::string> shown;
    void initialize(const std::string&, bool) override {}
    bool isReady(std::string_view placement) const override { return ready && placement == "rewardedVideo"; }
    // Only records the call and reports nothing back, so whatever a listener hears in a test using
    // this provider comes from Advertising itself.
    void show(const std::string& placement) override { shown.push_back(placement); }
};

class AdvertisingTest : public ::testing::Test {
protected:
    AdvertisingTest() : world(log, store)
    {
        log.setEchoToStderr(false);
        ads = &world.createObject("Ads").addComponent<Advertising>();
    }
    // The store and the log are declared before the world because it is built from both; members
    // are destroyed in reverse, so they also outlive it.
    MemoryStore store;
    Log log;
    World world;
    Advertising* ads = nullptr;
};

TEST_F(AdvertisingTest, InitialisingRecordsTheGameAndTestModeAndLogsOneLine)
{
    EXPECT_FALSE(ads->isInitialized());
    ads->initialize("5123456", false);
    EXPECT_TRUE(ads->isInitialized());
    EXPECT_EQ(ads->gameId(), "5123456");
    EXPECT_FALSE(ads->testMode());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Advertising: initialised for game \"5123456\", test mode off"});
}

TEST_F(AdvertisingTest, ARepeatedInitialisationIsAcceptedAndKeepsTheFirstGame)
{
    ads->initialize("5123456", false);
    ads->initialize("5123456", false);
    EXPECT_EQ(log.lines().size(), 1u) << "the same game again changes nothing";
    // Neither the identifier nor the test mode of a different game is taken over, but unlike the
    // repeat above this call leaves a log line.
    ads->initialize("999", true);
    EXPECT_EQ(ads->gameId(), "5123456");
    EXPECT_FALSE(ads->testMode());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("\"999\" is ignored"), std::string::npos) << log.lines()[1];
}

TEST_F(AdvertisingTest, AnEmptyGameIdentifierIsRefusedAndSaysSo)
{
    ads->initialize("", false);
    EXPECT_FALSE(ads->isInitialized());
    EXPECT_TRUE(log.contains("no game identifier")) << log.lines().front();
    // The refused call must not count as the first one, or this identifier would be ignored like a
    // second game.
    ads->initialize("5123456", false);
    EXPECT_TRUE(ads->isInitialized()) << "a later call with an identifier still initialises";
}

TEST_F(AdvertisingTest, TheGameFindsTheSdkOnItsHolderWhileItIsActive)
{
    EXPECT_EQ(Advertising::of(world), ads);
    // The component still exists here; the lookup passes over it because its object is inactive.
    ads->gameObject().setActive(false);
    EXPECT_EQ(Advertising::of(world), nullptr);
}

TEST_F(AdvertisingTest, EveryRegisteredListenerHearsEveryReportOnTheMainThreadAtTheNextFrame)
{
    Listener first, second, gone;
    ads->addListener(first);
    // Added twice on purpose: first must still hear each report once, as the comparison with the
    // four entries below shows.
    ads->addListener(first);
    ads->addListener(second);
    ads->addListener(gone);
    ads->removeListener(gone);

    std::thread provider([&] {
        ads->reportReady("rewardedVideo");
        ads->reportStarted("rewardedVideo");
        ads->reportError("network down");
        ads->reportFinished("rewardedVideo", ShowResult::Skipped);
    });
    // After the join all four reports have been made, so an empty list means they are waiting for
    // a step and not that the thread was late.
    provider.join();
    EXPECT_TRUE(first.reports.empty()) << "reports wait for the main thread";
    world.step(1.0f / 60.0f);

    const std::vector<std::string> all{"ready rewardedVideo", "started rewardedVideo", "error network down", "finished rewardedVideo 1"};
    EXPECT_EQ(first.reports, all);
    EXPECT_EQ(second.reports, all);
    EXPECT_TRUE(gone.reports.empty());
    // The reports were made on the provider thread, so equal identifiers show that the step
    // delivered them.
    for (std::thread::id id : first.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdvertisingTest, ShowingAPlacementThatIsNotReadyFailsAtOnceWithoutReachingTheProvider)
{
    ScriptedProvider provider;
    ads->setProvider(&provider);
    Listener listener;
    ads->addListener(listener);
    provider.ready = true;
    // The provider already says ready, so the refusal comes from Advertising not being
    // initialised.
    EXPECT_FALSE(ads->isReady("rewardedVideo")) << "not before initialisation";
    ads->initialize("5123456", false);
    EXPECT_TRUE(ads->isReady("rewardedVideo"));

    ads->show("rewardedVideo");
    EXPECT_EQ(provider.shown, std::vector<std::string>{"rewardedVideo"});
    provider.ready = false;
    // The refused show leaves provider.shown at one entry and gives the listener an error followed
    // by a finish, so a game waiting for the finish still gets one.
    ads->show("rewardedVideo");
    world.step(1.0f / 60.0f);
    EXPECT_EQ(provider.shown.size(), 1u);
    EXPECT_EQ(listener.reports, (std::vector<std::string>{"error Advertising: placement \"rewardedVideo\" is not ready",
                                                          "finished rewardedVideo 0"}));
}

} // namespace
} // namespace cd
