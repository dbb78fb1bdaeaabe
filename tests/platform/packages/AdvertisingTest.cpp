/*
 * Checks the initialisation rules of the Advertising component through its getters and the log.
 * Every test starts with a new world holding one component on an "Ads" object. The first valid
 * identifier wins, later calls cannot replace it, and an empty one is refused without blocking a
 * later attempt.
 */
#include "platform/engine/World.h"
#include "platform/packages/Advertising.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace cd {
namespace {

class AdvertisingTest : public ::testing::Test {
protected:
    AdvertisingTest() : world(log, store)
    {
        log.setEchoToStderr(false);
        ads = &world.createObject("Ads").addComponent<Advertising>();
    }
    // The store and log are declared before the world because members are built in declaration
    // order and the world's constructor is given both.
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
    ads->initialize("999", true);
    EXPECT_EQ(ads->gameId(), "5123456");
    EXPECT_FALSE(ads->testMode());
    // Fatal, because the next check reads the second line by index.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("\"999\" is ignored"), std::string::npos) << log.lines()[1];
}

TEST_F(AdvertisingTest, AnEmptyGameIdentifierIsRefusedAndSaysSo)
{
    ads->initialize("", false);
    EXPECT_FALSE(ads->isInitialized());
    EXPECT_TRUE(log.contains("no game identifier")) << log.lines().front();
    ads->initialize("5123456", false);
    EXPECT_TRUE(ads->isInitialized()) << "a later call with an identifier still initialises";
}

TEST_F(AdvertisingTest, TheGameFindsTheSdkOnItsHolderWhileItIsActive)
{
    EXPECT_EQ(Advertising::of(world), ads);
    // Deactivating the holder is enough for the lookup to return null, so callers of of() must be
    // ready for that.
    ads->gameObject().setActive(false);
    EXPECT_EQ(Advertising::of(world), nullptr);
}

} // namespace
} // namespace cd
