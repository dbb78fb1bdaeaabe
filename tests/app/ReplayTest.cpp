// A bot run recorded and played again by the game binary: any change that makes the
// game come out differently from the same inputs fails here.

#include "app/GameProcess.h"
#include "app/Replay.h"
#include "app/ReplayText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace cd {
namespace {

using apptest::Outcome;
using apptest::runGameProcess;

std::string readText(const std::filesystem::path& path)
{
    // Binary mode keeps the text byte for byte, so an index into it can be compared with the byte
    // position the game reports for a bad line.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::size_t lines(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

// One recording per level, made once for the suite: a crate chain (two kegs) and the boss.
class ReplayTest : public ::testing::Test {
protected:
    // The exit codes are only stored here; the playback test checks them, and the other two check
    // that their recording is not empty before they edit it. Each scene records with a data folder
    // of its own, so the second run does not start from what the first one stored.
    static void SetUpTestSuite()
    {
        folder_ = new apptest::TempFolder;
        for (const char* scene : {"Level016", "Level025"}) {
            const std::filesystem::path file = folder_->path() / (std::string(scene) + ".replay");
            recordRuns_[scene] = runGameProcess("--headless --autoplay --seconds 50 --scene " + std::string(scene) + " --record " +
                                                file.string() + " --data-dir " + (folder_->path() / scene).string());
        }
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static std::filesystem::path recording(const std::string& scene) { return folder_->path() / (scene + ".replay"); }

    // GoogleTest builds a new fixture object for each test, so scratch belongs to one test, while
    // the recordings in folder_ are shared by the suite. Tests therefore write their edited copies
    // to scratch and leave the originals alone.
    Outcome replay(const std::filesystem::path& file) const
    {
        return runGameProcess("--headless --replay " + file.string() + " --data-dir " + (scratch.path() / "data").string());
    }

    apptest::TempFolder scratch;
    static inline apptest::TempFolder* folder_ = nullptr;
    static inline std::map<std::string, Outcome> recordRuns_;
};

TEST_F(ReplayTest, ABotRunPlaysBackToTheSameStarsCoinsAndStateHashes)
{
    for (const std::string scene : {"Level016", "Level025"}) {
        ASSERT_EQ(recordRuns_[scene].exitCode, 0) << scene << ": " << recordRuns_[scene].output;
        Replay recorded;
        ASSERT_EQ(readReplayFile(recording(scene), recorded), "") << scene;
        // 50 seconds at 60 frames a second make 3000 frames, and 50 hashes over them come to one
        // for every 60 frames.
        EXPECT_EQ(recorded.frames, 3000u) << scene;
        EXPECT_EQ(recorded.hashes.size(), 50u) << scene;
        EXPECT_NE(replayOutcome(recorded).find("stars 3"), std::string::npos) << scene << ": the bot wins these levels";

        const Outcome run = replay(recording(scene));
        EXPECT_EQ(run.exitCode, 0) << scene << ": " << run.output;
        // The expected outcome is worked out from the recording, so the text matches only if the
        // replay reports the same frames, hashes and result in one piece.
        EXPECT_NE(run.output.find("the same run: 3000 frames, 50 state hashes matched; " + replayOutcome(recorded)), std::string::npos)
            << scene << ": " << run.output;
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / "data" / "settings.db")) << "a replay keeps off the player's store";
    }
}

TEST_F(ReplayTest, AReplayThatComesOutOtherwiseSaysWhereAndExitsWithOne)
{
    const std::string good = readText(recording("Level016"));
    ASSERT_FALSE(good.empty());
    // The bot's first throw: its lift one frame later than recorded.
    const std::size_t firstDrag = apptest::lineStart(good, "input");
    // The search goes from the first input line to the first " move " and then to the next " up ",
    // which passes over any tap that was lifted before the drag.
    std::size_t lift = good.find(" up ", good.find(" move ", firstDrag));
    lift = good.rfind('\n', lift) + 1;
    const std::string liftLine = good.substr(lift, good.find('\n', lift) - lift);
    const std::size_t frameEnd = liftLine.find(' ', 6);
    // "input " is six characters long, so the frame number runs from index 6 to frameEnd. A line
    // "input 120 up ..." becomes "input 121 up ...", and the old checksum after the last space is
    // cut off because replaceLine signs the new body itself.
    const std::string laterLift = "input " + std::to_string(std::stoull(liftLine.substr(6, frameEnd - 6)) + 1) +
                                  liftLine.substr(frameEnd, liftLine.rfind(' ') - frameEnd);
    struct Case {
        const char* change;
        std::string text;
        const char* says;
    };
    // The throw is looked up by its whole line without the checksum, so no other input line is
    // taken for it. Both edits are signed again, which lets them be read as a valid recording and
    // fail only when the run is compared with it.
    const Case cases[] = {
        {"a throw released a frame late", apptest::replaceLine(good, liftLine.substr(0, liftLine.rfind(' ')), laterLift),
         "the world left the recording at frame "},
        {"the coins at the end", apptest::replaceLine(good, "final Coins ", "final Coins 999999"), "setting Coins is "},
    };
    for (const Case& c : cases) {
        // replaceLine hands the text back unchanged when no line has the prefix; without this
        // check such a case would replay the good recording.
        ASSERT_NE(c.text, good) << c.change;
        writeText(scratch.path() / "changed.replay", c.text);
        const Outcome run = replay(scratch.path() / "changed.replay");
        EXPECT_EQ(run.exitCode, 1) << c.change << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.change << ": " << run.output;
    }
}

TEST_F(ReplayTest, AReplayOfOtherContentOrADamagedOneIsRefusedInOneLine)
{
    const std::string good = readText(recording("Level025"));
    ASSERT_FALSE(good.empty());
    const std::size_t seedLine = apptest::lineStart(good, "seed ");
    std::string damaged = good;
    // "seed " is five characters long, so this is the first digit. A 7 becomes 8 and anything else
    // becomes 7, so the byte is sure to change while the line keeps its old checksum.
    damaged[seedLine + 5] = damaged[seedLine + 5] == '7' ? '8' : '7';
    struct Case {
        const char* file;
        std::string text;
        std::string says;
    };
    // The content line is signed again, so its refusal has to come from the version and not from
    // the checksum. For the seed, the expected position is the start of the line, not the changed
    // digit.
    const Case cases[] = {
        {"other content", apptest::replaceLine(good, "content ", "content 0123456789abcdef"),
         "was recorded with content version 0123456789abcdef; this content is "},
        {"a changed seed digit", damaged, "byte " + std::to_string(seedLine) + " (line 3): the line does not match its checksum"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
    };
    for (const Case& c : cases) {
        writeText(scratch.path() / "refused.replay", c.text);
        const Outcome run = replay(scratch.path() / "refused.replay");
        EXPECT_EQ(run.exitCode, 1) << c.file << ": " << run.output;
        EXPECT_EQ(lines(run.output), 1u) << c.file << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.file << ": " << run.output;
        EXPECT_NE(run.output.find("refused.replay"), std::string::npos) << c.file << ": the line names the file";
    }
}

} // namespace
} // namespace cd
