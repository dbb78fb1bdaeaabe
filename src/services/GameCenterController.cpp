/*
 * Signs the player in, loads a leaderboard's scores into the log, and reports the player's star
 * total when asked. start sends the sign-in and the score request without waiting for one before
 * the other; ReportScore works apart from both and recounts the stars from the store at each call.
 * Answers come back through callbacks wrapped by whileAlive.
 */
#include "services/GameCenterController.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneLookup.h"
#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <climits>

namespace cd {

namespace {

// Inclusive: totalStars reads Level0 to Level100, 101 keys.
constexpr int lastLevelKey = 100;

} // namespace

GameCenterController::GameCenterController() = default;
GameCenterController::~GameCenterController() = default;

void GameCenterController::describe(ClassBuilder<GameCenterController>& c)
{
    c.field("leaderboard_id", &GameCenterController::leaderboard_id).operation("ReportScore", &GameCenterController::ReportScore);
}

std::int32_t GameCenterController::totalStars(const World& world)
{
    // Summed wide: a damaged store's values must not overflow the total.
    std::int64_t total = 0;
    for (int n = 0; n <= lastLevelKey; ++n) total += world.store().read("Level" + std::to_string(n));
    // Two levels holding 2000000000 each sum to 4000000000, which is returned as 2147483647.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// Wraps a callback so that its outcome is dropped once this object's lifetime token has expired.
// The callbacks capture `this`, so an answer arriving later would otherwise touch a destroyed
// object.
template <class F>
auto GameCenterController::whileAlive(F report)
{
    return [life = lifetime(), report = std::move(report)](auto... outcome) {
        if (!life.expired()) report(outcome...);
    };
}

void GameCenterController::start()
{
    LeaderboardService* service = LeaderboardService::of(world());
    if (!service) {
        reportMissingPackage(*this, "leaderboard service");
        return;
    }
    service->signIn(whileAlive([this](bool succeeded) { onSignedIn(succeeded); }));
    leaderboard = service->createLeaderboard();
    leaderboard->setId(leaderboard_id);
    // The id is set before this request, and `leaderboard` is assigned before it because
    // onScoresLoaded reads that member. The success flag is ignored, so a failed load still logs
    // whatever scores the board holds.
    leaderboard->loadScores(whileAlive([this](bool) { onScoresLoaded(); }));
}

void GameCenterController::onSignedIn(bool succeeded)
{
    Log& log = world().log();
    if (!succeeded) {
        log.info("Authentication failed");
        return;
    }
    log.info("Authentication successful");
    const LeaderboardUser& user = LeaderboardService::of(world())->localUser();
    log.info("Username: " + user.userName + "\nUser ID: " + user.userId + "\nIsUnderage: " + (user.underage ? "True" : "False"));
}

void GameCenterController::onScoresLoaded()
{
    Log& log = world().log();
    log.info("Received " + std::to_string(leaderboard->scores().size()) + " scores");
    for (const LeaderboardEntry& score : leaderboard->scores()) log.info(score.formatted());
}

void GameCenterController::ReportScore()
{
    totalStarsPlayerCollected = totalStars(world());
    world().log().info("Reporting score " + std::to_string(totalStarsPlayerCollected) + " on leaderboard " + leaderboard_id);
    auto logOutcome = whileAlive([this](bool stored) { world().log().info(stored ? "Reported score successfully" : "Failed to report score"); });
    LeaderboardService* service = LeaderboardService::of(world());
    if (!service) {
        // Without a service the report ends in the same failure line as a refused one.
        logOutcome(false);
        return;
    }
    service->reportScore(static_cast<std::int64_t>(totalStarsPlayerCollected), leaderboard_id, logOutcome);
}

} // namespace cd
