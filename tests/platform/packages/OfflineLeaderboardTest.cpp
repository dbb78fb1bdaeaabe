/*
 * Checks the leaderboard kept in a local file when no online service is used: one generated player
 * and that player's best score per board. Tests work in a temporary folder and look at the same
 * file from several sides, through the leaderboard, through a second instance opened on the
 * folder, and through the raw fields. Damaged content must lead to a fresh start, while an
 * unwritable folder must be reported as failure.
 */
#include "platform/packages/leaderboard/OfflineLeaderboard.h"

#include "platform/packages/leaderboard/PrivateFile.h"
#include "support/TempFolder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace cd::test {
namespace {

const std::string board = "copperdrake_leaderboard";

mode_t permissions(const std::filesystem::path& path)
{
    struct stat info {};
    // A file that cannot be examined gives 0, which never equals the expected 0600.
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(OfflineLeaderboard, ThePlayerIsMadeOnceKeptOwnerOnlyAndItsBestIsTheOnlyRow)
{
    TempFolder folder;
    OfflineLeaderboard offline(folder.path());
    const auto user = offline.signIn();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userId.size(), 16u);
    EXPECT_EQ(user->userName, "Player-" + user->userId.substr(0, 4));
    EXPECT_FALSE(user->underage);
    EXPECT_EQ(permissions(folder.path() / OfflineLeaderboard::fileName), 0600u);
    EXPECT_EQ(offline.loadScores(board)->size(), 0u) << "no row before a first report";

    // Pairs of reported score and expected best: 6 sets it, 2 leaves it at 6, and 9 replaces it.
    // The lower report still returns true.
    for (const auto& [reported, best] : {std::pair{6, 6}, {2, 6}, {9, 9}}) {
        EXPECT_TRUE(offline.reportScore(board, reported));
        const auto rows = offline.loadScores(board);
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ(rows->front().value, best) << reported;
        EXPECT_EQ(rows->front().rank, 1);
        EXPECT_EQ(rows->front().userId, user->userId);
    }
    // A new instance on the same folder has only the file to go by, so matching values prove they
    // were saved.
    OfflineLeaderboard reopened(folder.path());
    EXPECT_EQ(reopened.signIn()->userId, user->userId);
    EXPECT_EQ(reopened.loadScores(board)->front().value, 9);
    EXPECT_EQ(reopened.loadScores("another_board")->size(), 0u);
}

TEST(OfflineLeaderboard, ADamagedPlayerFileGivesAFreshPlayerAndADamagedBestCountsAsNone)
{
    TempFolder folder;
    const auto path = folder.path() / OfflineLeaderboard::fileName;
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // sign-in reads it.
    std::ofstream(path) << "garbage without fields\n";
    OfflineLeaderboard offline(folder.path());
    const auto user = offline.signIn();
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->userId.empty());

    // Changes just one field and keeps the player. "12x" must count as no score: read as 12, it
    // would beat the 4 reported next.
    auto fields = readPrivateFile(path);
    ASSERT_TRUE(fields);
    (*fields)["best." + board] = "12x";
    ASSERT_TRUE(writePrivateFile(path, *fields));
    EXPECT_EQ(offline.loadScores(board)->size(), 0u);
    EXPECT_TRUE(offline.reportScore(board, 4));
    EXPECT_EQ(offline.loadScores(board)->front().value, 4);
    EXPECT_FALSE(offline.reportScore("bad=board", 4)) << "a board id that would break the file's lines";
}

TEST(OfflineLeaderboard, AFolderThatCannotBeWrittenFailsTheSignInAndTheReport)
{
    TempFolder folder;
    OfflineLeaderboard offline(folder.path() / "missing");
    EXPECT_FALSE(offline.signIn());
    EXPECT_FALSE(offline.reportScore(board, 3));
    // No value at all, unlike the empty list that an unknown board gives in a working folder.
    EXPECT_FALSE(offline.loadScores(board));
}

} // namespace
} // namespace cd::test
