#include "app/GameApp.h"
#include "app/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace cd {
namespace {

using apptest::Outcome;

Outcome runBinary(const std::string& arguments) { return apptest::runGameProcess(arguments); }

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dataDir.empty()); }
    std::string dataArg() const { return "--data-dir " + dataDir.string(); }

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

TEST_F(AppTest, StatsOfAHeadlessRunTellWhenTheFirstFrameWasDone)
{
    const Outcome run = runBinary("--headless --scene MainMenu --frames 2 --stats " + dataArg());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("render: no window in a headless run; first frame done "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" ms after start"), std::string::npos) << run.output;
}

TEST_F(AppTest, HelpListsEveryOption)
{
    const Outcome run = runBinary("--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--scene", "--content", "--headless", "--frames", "--seconds", "--data-dir", "--seed", "--help"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST_F(AppTest, BadOptionsPrintOneLineAndExitWithTwo)
{
    for (const char* arguments : {"--frames abc", "--frames 0", "--seconds -2", "--seed x", "--no-such-flag", "--scene ../../etc/passwd",
                                  "--content /no/such/folder", "--frames 5 --seconds 1",
                                  "--record /no/such/folder/run.replay", "--replay /no/such/run.replay"}) {
        const Outcome run = runBinary(std::string(arguments) + " --headless " + dataArg());
        EXPECT_EQ(run.exitCode, 2) << arguments << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << arguments << ": " << run.output;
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
    EXPECT_EQ(runGame(options), 1);

    const Outcome run = runBinary("--headless --frames 1 --content " + content.string() + " " + dataArg());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("Start.json: object \"A\": unknown component type \"NoSuchThing\""), std::string::npos) << run.output;

    options.scene = "Missing";
    EXPECT_EQ(runGame(options), 1);
}

} // namespace
} // namespace cd
