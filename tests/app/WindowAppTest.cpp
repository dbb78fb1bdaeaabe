// The windowed flags: --screenshot, --stats, and what happens without a usable display.

#include "app/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using cd::apptest::Outcome;

// The environment comes first here, the other way round from runGameProcess, and an empty one adds
// nothing.
Outcome run(const std::string& environment, const std::string& arguments) { return cd::apptest::runGameProcess(arguments, environment); }

// X when there is a display, else SDL's offscreen driver.
std::string videoDriver() { return std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen"; }

// Each test gets a folder of its own for screenshots, caches and the game's data, so no run sees
// what another one stored.
class WindowAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/copperdrake-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The leading space lets this be appended straight after the other arguments.
    std::string data() const { return " --data-dir " + (dir / "data").string(); }
    std::filesystem::path dir;
};

// Width and height from a PNG's IHDR chunk; nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& png)
{
    std::ifstream in(png, std::ios::binary);
    // The 24 bytes are the 8-byte signature, the chunk's length and type at 4 bytes each, then
    // width at 16 and height at 20. A missing or shorter file makes the read fail, which gives
    // nullopt as well.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return std::nullopt;
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 2, 28 give 2 * 256 + 28 =
    // 540.
    auto be32 = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    return std::pair(be32(16), be32(20));
}

TEST_F(WindowAppTest, AScreenshotOfTheDemoSceneIsAPngOfThePortraitViewport)
{
    const auto png = dir / "demo.png";
    const Outcome r = run(videoDriver(), "--scene RenderDemo --frames 3 --stats --screenshot " + png.string() + data());
    // A machine that cannot open a window skips the test, but only with this very message; an exit
    // with 1 for another reason still fails at the next check.
    if (r.exitCode == 1 && r.output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(pngSize(png), std::optional(std::pair(540, 960))) << "no PNG of the window written";
    EXPECT_NE(r.output.find("draw calls"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("first frame presented"), std::string::npos) << r.output;
}

TEST_F(WindowAppTest, AScreenshotTakesTheWindowSizeItIsGiven)
{
    // One size is taller and one wider than the default view. The safe area passed along must not
    // shrink the picture, which has to cover the whole window.
    for (const auto& [size, expected] : {std::pair("450x1000", std::pair(450, 1000)), std::pair("960x540", std::pair(960, 540))}) {
        // The size is part of the name, so the second pass cannot succeed on the first pass's
        // picture.
        const auto png = dir / (std::string(size) + ".png");
        const Outcome r = run(videoDriver(), std::string("--scene MainMenu --frames 2 --window-size ") + size +
                                                 " --safe-area 40,0,30,0 --screenshot " + png.string() + data());
        if (r.exitCode == 1 && r.output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.output;
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(pngSize(png), std::optional(expected)) << size;
    }
}

TEST_F(WindowAppTest, AWindowedRunOpensTheSoundDeviceAfterItsFirstFrameAndKeepsItsShadersInTheCacheFolder)
{
    const auto cache = dir / "cache";
    // The cache folder lies inside the test's own folder and starts out absent, so the shader
    // files counted below come from this run alone.
    const Outcome r = run(videoDriver() + " XDG_CACHE_HOME=" + cache.string(), "--scene RenderDemo --frames 3" + data());
    if (r.exitCode == 1 && r.output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto renderer = r.output.find("renderer: ");
    const auto audio = r.output.find("audio: SDL2_mixer on \"dummy\"");
    // Both must be found before they are compared: npos is the largest value, so a missing audio
    // line would pass as coming later.
    ASSERT_NE(renderer, std::string::npos) << r.output;
    ASSERT_NE(audio, std::string::npos) << r.output;
    EXPECT_LT(renderer, audio) << r.output;
    // Six programs, unless this GL keeps no program binaries.
    const auto shaders = cache / "copperdrake" / "shaders";
    if (std::filesystem::is_directory(shaders)) {
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shaders), std::filesystem::directory_iterator()), 6);
    }
}

TEST_F(WindowAppTest, WithoutAUsableDisplayTheGameSaysSoInOneLineAndExitsWithOne)
{
    // A driver that does not exist, and no display at all (SDL would draw unseen then).
    for (const char* environment : {"SDL_VIDEODRIVER=no-such-driver", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"}) {
        const Outcome r = run(environment, "--frames 1" + data());
        EXPECT_EQ(r.exitCode, 1) << environment << ": " << r.output;
        // Other systems may log as they start; the window's complaint is one whole line.
        const auto at = r.output.find("copperdrake: cannot open a window: ");
        // Going on with the loop still tests the other environment, and substr below would throw
        // if it were given npos.
        if (at == std::string::npos) {
            ADD_FAILURE() << environment << ": " << r.output;
            continue;
        }
        // If the output ends without a newline, the length is far too large and substr stops at
        // the end of the text.
        const std::string line = r.output.substr(at, r.output.find('\n', at) - at);
        EXPECT_TRUE(line.ends_with("; use --headless")) << line;
        // Searching from one character further on finds any second message of the game.
        EXPECT_EQ(r.output.find("copperdrake:", at + 1), std::string::npos) << r.output;
    }
}

// The game in a folder of its own with some of its modules: linked, not copied, so they
// sit on the same disk.
class LoneGameTest : public WindowAppTest {
protected:
    // The folder is made beside the built game because a hard link cannot cross file systems, and
    // /tmp may be on another one. The base part runs first, since data() needs its folder.
    void SetUp() override
    {
        WindowAppTest::SetUp();
        char pattern[256];
        std::snprintf(pattern, sizeof pattern, "%s/alone-XXXXXX", built.c_str());
        ASSERT_NE(mkdtemp(pattern), nullptr);
        alone = pattern;
        bring("copperdrake");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(alone);
        WindowAppTest::TearDown();
    }
    void bring(const std::string& file)
    {
        // With an error code the failed link does not throw, so the copy can take over; if the
        // copy fails too, it throws and the test fails.
        std::error_code ec;
        std::filesystem::create_hard_link(built / file, alone / file, ec);
        if (ec) std::filesystem::copy_file(built / file, alone / file);
    }
    Outcome play(const std::string& environment, const std::string& arguments)
    {
        // The third argument starts the game from the lone folder, while its data still goes to
        // the base fixture's folder.
        return cd::apptest::runGameProcess(arguments + data(), environment, (alone / "copperdrake").string());
    }
    const std::filesystem::path built = std::filesystem::path(COPPERDRAKE_BINARY).parent_path();
    std::filesystem::path alone;
};

TEST_F(LoneGameTest, WithoutTheWindowModuleTheGameNamesTheMissingFileAndStillRunsHeadless)
{
    // SetUp brought only the executable, so the window module is absent from the game's folder
    // here.
    const Outcome windowed = play(videoDriver(), "--frames 1");
    EXPECT_EQ(windowed.exitCode, 1) << windowed.output;
    EXPECT_NE(windowed.output.find("cannot open a window: " + (alone / "copperdrake-window.so").string()), std::string::npos)
        << windowed.output;
    const Outcome headless = play("", "--headless --frames 1");
    EXPECT_EQ(headless.exitCode, 0) << headless.output;
}

TEST_F(LoneGameTest, WithoutTheSoundModuleTheGameSaysSoAndRunsSilent)
{
    bring("copperdrake-window.so");
    const Outcome r = play(videoDriver(), "--scene RenderDemo --frames 3");
    if (r.exitCode == 1 && r.output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto warning = r.output.find("audio: " + (alone / "copperdrake-sound.so").string());
    ASSERT_NE(warning, std::string::npos) << r.output;
    // The search begins at the warning, so an earlier mention of silence would not count.
    EXPECT_NE(r.output.find("the game runs silent", warning), std::string::npos) << r.output;
}

TEST_F(WindowAppTest, ScreenshotFlagsThatCannotWorkExitWithTwo)
{
    const std::string png = (dir / "x.png").string();
    // The cases are a picture without a window, a folder that is not there, a time limit beside
    // the screenshot, and the flag without its path. In the last one data() puts --data-dir right
    // after the flag, so another flag stands where the path should be.
    for (const std::string& arguments : std::vector<std::string>{"--headless --screenshot " + png, "--screenshot /no/such/folder/x.png",
                                                                 "--screenshot " + png + " --seconds 2", "--screenshot"}) {
        const Outcome r = run("", arguments + data());
        EXPECT_EQ(r.exitCode, 2) << arguments << ": " << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << arguments << ": " << r.output;
    }
}

TEST_F(WindowAppTest, HelpListsTheWindowFlags)
{
    const Outcome r = run("", "--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--screenshot", "--stats"}) EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

} // namespace
