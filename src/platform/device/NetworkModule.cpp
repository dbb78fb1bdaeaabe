// The network module's entry point, built into copperdrake-network.so with the network
// leaderboard; the platform code it calls resolves against the game.

#include "platform/device/Devices.h"
#include "platform/packages/leaderboard/NetworkLeaderboard.h"

namespace {

std::unique_ptr<cd::LeaderboardProvider> openLeaderboard(const std::string& url, const std::filesystem::path& folder)
{
    return std::make_unique<cd::NetworkLeaderboard>(url, folder);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const cd::NetworkModule* copperdrake_network_module()
{
    static const cd::NetworkModule module{&openLeaderboard};
    return &module;
}
