/*
 * Fills a panel of ready-made rows from at most one board request per opening. onEnable blanks the
 * panel, asks for as many top entries as there are top rows, and passes the answer to show or,
 * when none came, to showUnreachable. No row object is created here: fillRows switches existing
 * children on and off and writes their labels. request_ ties an answer to the opening that asked
 * for it.
 */
#include "services/LeaderboardScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"
#include "platform/packages/leaderboard/LeaderboardService.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace cd {

namespace {

// A row may lack the child or its Text; that label is then skipped and the others still fill.
void setLabel(GameObject& row, std::string_view child, const std::string& text)
{
    if (GameObject* label = row.findChild(child))
        if (Text* t = label->getComponent<Text>()) t->text = text;
}

int rowCount(const Ref<GameObject>& container) { return container ? static_cast<int>(container->childCount()) : 0; }

} // namespace

void LeaderboardScreen::describe(ClassBuilder<LeaderboardScreen>& c)
{
    c.field("leaderboard_id", &LeaderboardScreen::leaderboard_id)
        .field("topRows", &LeaderboardScreen::topRows)
        .field("aroundRows", &LeaderboardScreen::aroundRows)
        .field("aroundSection", &LeaderboardScreen::aroundSection)
        .field("status", &LeaderboardScreen::status)
        .field("rankLine", &LeaderboardScreen::rankLine)
        .field("span", &LeaderboardScreen::span)
        .field("loadingText", &LeaderboardScreen::loadingText)
        .field("offlineText", &LeaderboardScreen::offlineText)
        .field("unreachableText", &LeaderboardScreen::unreachableText)
        .field("noScoreText", &LeaderboardScreen::noScoreText)
        .field("rankText", &LeaderboardScreen::rankText);
}

void LeaderboardScreen::onEnable()
{
    // Clears what an earlier opening left, so that no old rows or rank show during the wait. An
    // empty list hides every row.
    fillRows(topRows.get(), {}, {});
    fillRows(aroundRows.get(), {}, {});
    setShown(aroundSection, false);
    if (rankLine) rankLine->text.clear();
    setStatus(loadingText);
    LeaderboardService* service = LeaderboardService::of(world());
    if (!service) {
        reportMissingPackage(*this, "leaderboard service");
        showUnreachable();
        return;
    }
    const int asked = ++request_;
    service->loadStanding(leaderboard_id, rowCount(topRows), span,
                          [life = lifetime(), this, asked](std::optional<LeaderboardStanding> standing) {
                              // The lifetime is tested first because `this` may be gone when the
                              // answer comes, and request_ may be read only after that. Reopening
                              // the panel raises request_ from 1 to 2, so a late answer to request
                              // 1 is dropped.
                              if (life.expired() || asked != request_ || !isActiveAndEnabled()) return;
                              if (standing)
                                  show(*standing);
                              else
                                  showUnreachable();
                          });
}

void LeaderboardScreen::show(const LeaderboardStanding& standing)
{
    LeaderboardService* service = LeaderboardService::of(world());
    setStatus(service && service->online() ? std::string() : offlineText);
    fillRows(topRows.get(), standing.top, standing.playerId);
    // The player is looked for in the around list, not in the top. When absent, aroundSection
    // stays hidden as onEnable left it.
    const auto own = std::find_if(standing.around.begin(), standing.around.end(),
                                  [&](const LeaderboardEntry& e) { return e.userId == standing.playerId; });
    if (own == standing.around.end()) {
        if (rankLine) rankLine->text = noScoreText;
        return;
    }
    if (rankLine) rankLine->text = rankText + std::to_string(own->rank);
    // With 10 top entries, rank 10 is already on view and the section stays hidden; rank 11 shows
    // it.
    const bool belowTop = own->rank > static_cast<std::int64_t>(standing.top.size());
    setShown(aroundSection, belowTop);
    if (belowTop) fillRows(aroundRows.get(), standing.around, standing.playerId);
}

void LeaderboardScreen::showUnreachable() { setStatus(unreachableText); }

void LeaderboardScreen::fillRows(GameObject* container, const std::vector<LeaderboardEntry>& rows, const std::string& playerId)
{
    if (!container) return;
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        GameObject& row = container->child(i);
        // With 10 row objects and 4 entries, rows 0 to 3 are filled and 4 to 9 hidden. Entries
        // beyond the last row object are not shown.
        const bool filled = i < rows.size();
        row.setActive(filled);
        if (!filled) continue;
        const LeaderboardEntry& entry = rows[i];
        setLabel(row, "Rank", std::to_string(entry.rank));
        setLabel(row, "Name", entry.userName);
        setLabel(row, "Stars", std::to_string(entry.value));
        if (GameObject* highlight = row.findChild("Highlight")) highlight->setActive(entry.userId == playerId);
    }
}

void LeaderboardScreen::setStatus(const std::string& line)
{
    // An empty line hides the status object itself, which is how show removes the loading text
    // when the service is online.
    if (!status) return;
    status->text = line;
    status->gameObject().setActive(!line.empty());
}

} // namespace cd
