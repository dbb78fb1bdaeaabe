/*
 * Runs the game binary as a child process and checks its exit code, its output and the files it
 * leaves in a temporary data folder. Most tests go through runBinary(), which waits for the end
 * and collects the text; the pipe and signal tests use spawnGame() and exitCodeOf() because they
 * need the process id or their own output descriptor. The exit codes expected are 0 for a clean
 * run, 1 for a content fault and 2 for a refused command line.
 */
#include "app/GameApp.h"
#include "app/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cd {
namespace {

using apptest::Outcome;

// The arguments pass through the shell that popen() starts, so a quoted '' reaches the game as an
// empty argument.
Outcome runBinary(const std::string& arguments, const std::string& environment = "")
{
    return apptest::runGameProcess(arguments, environment);
}

class AppTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no game is started with an
    // empty folder name.
    void SetUp() override { ASSERT_FALSE(dataDir.empty()); }
    std::string dataArg() const { return "--data-dir " + dataDir.string(); }

    // Must stay declared before dataDir, whose initializer reads it; members are initialized in
    // order of declaration.
    apptest::TempFolder folder;
    std::filesystem::path dataDir = folder.path();
};

TEST_F(AppTest, OpensTheLaunchSceneHeadlessForTheGivenFrames)
{
    const Outcome run = runBinary("--headless --frames 30 " + dataArg());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran 30 frames of \"Launch\""), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.db"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "copperdrake.log"));
}

TEST_F(AppTest, HoweverShortTheSecondsAskedForOneFrameRuns)
{
    // Positive and still a normal double, yet at any real frame rate far less than one frame, so
    // plain rounding would give zero frames.
    const Outcome run = runBinary("--headless --seconds 1e-300 " + dataArg());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("ran 1 frames of \"Launch\""), std::string::npos) << run.output;
}

TEST_F(AppTest, StatsOfAHeadlessRunTellWhenTheFirstFrameWasDone)
{
    const Outcome run = runBinary("--headless --scene MainMenu --frames 2 --stats " + dataArg());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The time itself differs from run to run, so only the words on either side of it are checked.
    EXPECT_NE(run.output.find("render: no window in a headless run; first frame done "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" ms after start"), std::string::npos) << run.output;
}

TEST_F(AppTest, HelpListsEveryOption)
{
    const Outcome run = runBinary("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--scene", "--content", "--headless", "--frames", "--seconds", "--data-dir", "--seed", "--window-size",
                               "--safe-area", "--help"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

// Numbers that do not fit are refused, never wrapped or saturated, and an empty text never
// stands for the default. The data folder comes from the environment here, so that a
// --data-dir under test is the only one.
TEST_F(AppTest, BadOptionsPrintOneLineAndExitWithTwo)
{
    // Several values sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit
    // seed can hold, and 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits. Others are well
    // formed but clash: --frames with --seconds, or insets of 300 and 250 that add up to 550 in a
    // window 450 wide.
    for (const char* arguments :
         {"--frames abc", "--frames 0", "--frames 99999999999999999999", "--frames 1.5", "--seconds -2", "--seconds inf", "--seconds nan",
          "--seed x", "--seed -1", "--seed ''", "--seed 18446744073709551616", "--seed +3", "--no-such-flag", "--scene ../../etc/passwd",
          "--scene ''", "--content /no/such/folder", "--content ''", "--data-dir ''", "--frames 5 --seconds 1",
          "--autoplay --levels 4294967297", "--autoplay --levels 1-4294967298", "--autoplay --levels -1",
          "--autoplay --levels 1 --tries 4294967297", "--autoplay --levels 1 --data-dir /tmp", "--window-size 450",
          "--window-size 10x10", "--safe-area 1,2,3", "--window-size 450x1000 --safe-area 300,0,250,0",
          "--leaderboard-url ftp://host", "--leaderboard-url http://host/path", "--record /no/such/folder/run.replay",
          "--replay /no/such/run.replay"}) {
        const Outcome run = runBinary(std::string(arguments) + " --headless", "XDG_DATA_HOME=" + dataDir.string());
        EXPECT_EQ(run.exitCode, 2) << arguments << ": " << run.output;
        // Counting newlines holds the refusal to a single line, so a usage text printed after it
        // would fail here.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << arguments << ": " << run.output;
    }
    // Holds only if the options are checked before the data folder is created; this looks once,
    // after all the refused runs.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "copperdrake")) << "a refused run made the data folder";
}

// A content fault is the content's, exit code 1, whether a player or the bot is playing.
TEST_F(AppTest, ContentFaultsExitWithOneUnderTheBotToo)
{
    const std::filesystem::path broken = dataDir / "broken";
    std::filesystem::create_directories(broken / "scenes");
    // The array is never closed, so this is not valid JSON, while the second folder parses well
    // but lists a single scene, "Start", and no level.
    std::ofstream(broken / "build.json") << "{\"scenes\": [";
    const std::filesystem::path noLevel = dataDir / "no-level";
    std::filesystem::create_directories(noLevel / "scenes");
    std::ofstream(noLevel / "build.json") << R"({"scenes": ["Start"]})";
    std::ofstream(noLevel / "scenes" / "Start.json") << R"({"objects": []})";

    for (const std::filesystem::path& content : {broken, noLevel}) {
        // Each folder is run twice, once with a level opened directly and once under the bot, and
        // the four runs must agree on the code.
        for (const char* mode : {"--headless --frames 1 --scene Level001", "--headless --autoplay --levels 1"}) {
            const Outcome run = runBinary(std::string(mode) + " --content " + content.string(), "XDG_DATA_HOME=" + dataDir.string());
            EXPECT_EQ(run.exitCode, 1) << content << " " << mode << ": " << run.output;
        }
    }
}

// The game's standard output and error go to `output`; returns its process id.
pid_t spawnGame(std::vector<std::string> arguments, int output)
{
    arguments.insert(arguments.begin(), COPPERDRAKE_BINARY);
    // These pointers aim into the strings of `arguments`, so the vector must be complete by now: a
    // later insert could move the strings and leave the pointers dangling. The list has to end
    // with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    pid_t pid = -1;
    // No shell stands in between, so the id is the game's own: kill() reaches the game itself and
    // waitpid() gives its own status.
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the process ends. A death by signal becomes 128 plus the signal number, as shells
// report it, so it cannot pass for a clean 0.
int exitCodeOf(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A clean end closes the store, which takes its write-ahead log away, and says so last.
void expectEndedCleanly(const std::filesystem::path& dataDir, int exitCode)
{
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dataDir / "settings.db-wal")) << "the store was not closed";
    std::ifstream log(dataDir / "copperdrake.log");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ran "), std::string::npos) << text;
}

TEST_F(AppTest, AClosedOutputPipeDoesNotKillTheGame)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]); // the reader is gone before the first line
    // Writing to a pipe with no reader raises SIGPIPE, which by default kills the process;
    // exitCodeOf() would then give 128 + 13 = 141.
    const pid_t game = spawnGame({"--headless", "--frames", "30", "--data-dir", dataDir.string()}, ends[1]);
    close(ends[1]);
    ASSERT_GT(game, 0);
    expectEndedCleanly(dataDir, exitCodeOf(game));
}

TEST_F(AppTest, InterruptAndTerminateEndTheGameCleanly)
{
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Each signal needs a fresh folder: the wait below looks for a file in it, and the log
        // must hold this run's lines alone.
        const std::filesystem::path runDir = dataDir / std::to_string(signal);
        const int output = open("/dev/null", O_WRONLY);
        // No --frames or --seconds here, so the signal is what has to end the run.
        const pid_t game = spawnGame({"--headless", "--data-dir", runDir.string()}, output);
        close(output);
        ASSERT_GT(game, 0);
        // Until its store is open, then a little into its frames.
        for (int i = 0; i < 200 && !std::filesystem::exists(runDir / "settings.db-wal"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        // The loop above gives up after 200 waits of 25 ms, 5 s in all, and the signal is then
        // sent regardless.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(game, signal);
        expectEndedCleanly(runDir, exitCodeOf(game));
    }
}

TEST_F(AppTest, ASceneThatFailsToLoadExitsWithOneAndSaysWhy)
{
    const std::filesystem::path content = dataDir / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "build.json") << R"({"scenes": ["Start"]})";
    std::ofstream(content / "scenes" / "Start.json") << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";

    GameOptions options;
    options.contentRoot = content;
    options.dataDir = dataDir;
    options.headless = true;
    options.frames = 1;
    // The same fault is met twice: in this process for the return value of runGame(), then through
    // the binary, whose output can be searched for the reason.
    EXPECT_EQ(runGame(options), 1);

    const Outcome run = runBinary("--headless --frames 1 --content " + content.string() + " " + dataArg());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Start.json: object \"A\": unknown component type \"NoSuchThing\""), std::string::npos) << run.output;

    // This scene is neither listed in build.json nor present on disk; the other options stay as
    // they were.
    options.scene = "Missing";
    EXPECT_EQ(runGame(options), 1);
}

} // namespace
} // namespace cd
