// The browser build links its window and sound in and loads no modules. cpp-httplib does
// not build for the browser, so there is no network leaderboard: a page given a server
// keeps the board offline, after the caller's warning.

#include "platform/device/Devices.h"

namespace cd {

const NetworkModule* loadNetworkModule(std::string& error)
{
    error = "the browser build has no network leaderboard";
    return nullptr;
}

} // namespace cd
