#pragma once

#include "platform/scene/ClassInfo.h"
#include "shell/PersistentMarker.h"

#include <cstdint>
#include <memory>
#include <string>

namespace cd {

class Leaderboard;

// Reports the player's total stars to the social leaderboard. One controller lives for
// the whole run (a copy a later scene brings removes its own object); it signs the player
// in and loads the board once, when it first runs, and reports on each ReportScore.
// What it learns from the service goes to the log only.
class GameCenterController : public PersistentMarker<GameCenterController> {
public:
    std::string leaderboard_id = "copperdrake_leaderboard";
    std::unique_ptr<Leaderboard> leaderboard;
    std::int32_t totalStarsPlayerCollected = 0;

    GameCenterController();
    ~GameCenterController() override;

    // Bound to buttons and animation events in the scene data.
    void ReportScore();

    // The sum of "Level0" to "Level100": the best stars of every level.
    static std::int32_t totalStars(const World& world);

    static void describe(ClassBuilder<GameCenterController>& c);

protected:
    void start() override;

private:
    void onSignedIn(bool succeeded);
    void onScoresLoaded();
    // Runs `report` on the main thread only while this controller is still there.
    template <class F>
    auto whileAlive(F report);
};

} // namespace cd
