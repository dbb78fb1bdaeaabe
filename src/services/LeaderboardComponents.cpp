/*
 * Enters the leaderboard classes in the shared component registry under the names scene files use,
 * so each string must match the name written in the scene data.
 */
#include "services/LeaderboardComponents.h"

#include "platform/scene/ClassInfo.h"
#include "services/GameCenterController.h"
#include "services/LeaderboardScreen.h"
#include "services/ScoreReportRelay.h"

namespace cd {

void registerLeaderboardComponents()
{
    ComponentRegistry& registry = ComponentRegistry::instance();
    registry.add<GameCenterController>("GameCenterController");
    registry.add<ScoreReportRelay>("ScoreReportRelay");
    registry.add<LeaderboardScreen>("LeaderboardScreen");
}

} // namespace cd
