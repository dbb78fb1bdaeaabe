#pragma once

namespace cd {

// Makes the rewarded-video handlers and the leaderboard's classes known to scene files.
void registerServicesComponents();

} // namespace cd
