#pragma once

#include "platform/packages/leaderboard/LeaderboardProvider.h"
#include "platform/packages/leaderboard/LeaderboardService.h"

#include <filesystem>
#include <memory>
#include <string>

namespace cd {

class Log;

// The offline board for an empty `url`, else the server at `url` (through the network
// module; without it, the offline board after a warning line); both keep the player in
// `dataDir`.
std::unique_ptr<LeaderboardProvider> makeLeaderboardProvider(const std::filesystem::path& dataDir, const std::string& url, Log& log);
// The network waits on a worker; the offline board's small file is written at once.
LeaderboardService::Threading leaderboardThreading(const std::string& url);

// True for "http://host" or "http://host:port" with nothing after it.
bool validLeaderboardUrl(const std::string& url);

} // namespace cd
