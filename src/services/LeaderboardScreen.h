#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>
#include <vector>

namespace cd {

class Text;
struct LeaderboardEntry;
struct LeaderboardStanding;

// The leaderboard panel of the main menu: each time it opens it loads the top of the
// board and the rows around the player, and fills its rows. Each row object has the
// labels "Rank", "Name" and "Stars" and a "Highlight" shown on the player's own row;
// rows beyond what the board holds are hidden. The rows around the player show only
// when the player is below the top rows.
class LeaderboardScreen : public Component {
public:
    // Scene data.
    std::string leaderboard_id = "copperdrake_leaderboard";
    Ref<GameObject> topRows;    // its children are the rows of the top
    Ref<GameObject> aroundRows; // its children are the rows around the player
    Ref<GameObject> aroundSection;
    Ref<Text> status;
    Ref<Text> rankLine;
    int span = 2;
    std::string loadingText = "Loading...";
    std::string offlineText = "Offline: only your own best, kept on this device";
    std::string unreachableText = "The leaderboard cannot be reached right now";
    std::string noScoreText = "No stars yet: win a level to join the board";
    std::string rankText = "Your rank: #";

    static void describe(ClassBuilder<LeaderboardScreen>& c);

protected:
    void onEnable() override;

private:
    void show(const LeaderboardStanding& standing);
    void showUnreachable();
    static void fillRows(GameObject* container, const std::vector<LeaderboardEntry>& rows, const std::string& playerId);
    void setStatus(const std::string& line);

    int request_ = 0; // answers to an earlier opening are ignored
};

} // namespace cd
