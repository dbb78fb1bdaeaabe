#pragma once

namespace cd {

// Makes the leaderboard's component classes known to scene files.
void registerLeaderboardComponents();

} // namespace cd
