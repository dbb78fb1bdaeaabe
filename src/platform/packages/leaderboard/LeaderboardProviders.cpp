#include "platform/packages/leaderboard/LeaderboardProviders.h"

#include "platform/packages/leaderboard/NetworkLeaderboard.h"
#include "platform/packages/leaderboard/OfflineLeaderboard.h"

namespace cd {

std::unique_ptr<LeaderboardProvider> makeLeaderboardProvider(const std::filesystem::path& dataDir, const std::string& url)
{
    if (url.empty()) return std::make_unique<OfflineLeaderboard>(dataDir);
    return std::make_unique<NetworkLeaderboard>(url, dataDir);
}

LeaderboardService::Threading leaderboardThreading(const std::string& url)
{
    return url.empty() ? LeaderboardService::Threading::inline_ : LeaderboardService::Threading::worker;
}

} // namespace cd
