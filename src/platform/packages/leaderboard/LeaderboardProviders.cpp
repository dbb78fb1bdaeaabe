/*
 * Chooses the leaderboard's provider and threading from the server URL, where an empty one means
 * the offline board. Threading depends on the URL alone, so the offline board that replaces a
 * network module that failed to load still runs on the worker.
 */
#include "platform/packages/leaderboard/LeaderboardProviders.h"

#include "platform/device/Devices.h"
#include "platform/engine/Log.h"
#include "platform/packages/leaderboard/OfflineLeaderboard.h"

#include <regex>

namespace cd {

std::unique_ptr<LeaderboardProvider> makeLeaderboardProvider(const std::filesystem::path& dataDir, const std::string& url, Log& log)
{
    if (url.empty()) return std::make_unique<OfflineLeaderboard>(dataDir);
    std::string error;
    if (const NetworkModule* network = loadNetworkModule(error)) return network->openLeaderboard(url, dataDir);
    log.warning("leaderboard: " + error + "; the board stays offline");
    return std::make_unique<OfflineLeaderboard>(dataDir);
}

LeaderboardService::Threading leaderboardThreading(const std::string& url)
{
    return url.empty() ? LeaderboardService::Threading::inline_ : LeaderboardService::Threading::worker;
}

bool validLeaderboardUrl(const std::string& url)
{
    // The whole string must match, so https, paths and queries are refused, while one trailing
    // slash passes.
    static const std::regex form("http://[A-Za-z0-9.-]+(:[0-9]{1,5})?/?");
    return std::regex_match(url, form);
}

} // namespace cd
