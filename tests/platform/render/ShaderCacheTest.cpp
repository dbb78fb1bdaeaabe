// The renderer's cache of linked programs: later starts load them, and a file that will
// not load is logged and built over. Needs a display (or SDL's offscreen driver with EGL);
// skipped without one, or on a GL without program binaries.

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include "RenderFixture.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace cd::rendertest {
namespace {

namespace fs = std::filesystem;

// Runs several renderers in turn on one temporary folder, so that what one start writes is what
// the next one finds.
class ShaderCacheTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // GTEST_SKIP() returns only from the function it stands in, so control comes back here
        // even after the base has skipped.
        if (IsSkipped()) return;
        MaterialLibrary::instance().define({"FlatRed", Color(1, 0, 0, 1), Color(0, 0, 0, 1), BlendMode::Opaque, true});
        load(R"({"objects": [
            {"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "Box", "position": [0, 0, 5], "scale": [1.5, 1.5, 1.5], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]}]})");
    }

    // A renderer on the cache folder draws the red box in the middle of its first frame.
    void startAndDraw()
    {
        // Each call creates its own renderer on the same folder, and so stands for one start of
        // the program.
        std::string error;
        auto renderer = Renderer::create(*window, log, error, folder);
        ASSERT_NE(renderer, nullptr) << error;
        // Asked for before the frame is drawn, since takeCapture() hands over the picture of that
        // frame.
        renderer->requestCapture();
        renderer->render(world);
        auto image = renderer->takeCapture();
        ASSERT_TRUE(image);
        // Rows are packed at four bytes a pixel. In a picture of 90 x 160 the centre is pixel 80 *
        // 90 + 45 = 7245, at byte 28980.
        const std::uint8_t* centre = image->pixels.data() + (std::size_t(image->height / 2) * std::size_t(image->width) + std::size_t(image->width / 2)) * 4;
        EXPECT_EQ(centre[0], 255);
        EXPECT_EQ(centre[1], 0);
    }
    std::vector<fs::path> files() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path());
        // Directory order is unspecified; sorting lets the lists from two starts be compared
        // directly.
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path fileOf(const std::string& program) const
    {
        // The dash keeps a program's name from matching a longer name that begins with it. An
        // empty path means that no file was found.
        for (const fs::path& f : files())
            if (f.filename().string().starts_with(program + "-")) return f;
        return {};
    }
    static std::string contentsOf(const fs::path& file)
    {
        // Binary mode, so that no byte is translated and lengths and offsets match the file.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool loggedWarnings() const
    {
        // Both the message about an unusable file and the one about an unwritable folder contain
        // these words.
        for (const std::string& line : log.lines())
            if (line.find("shader cache") != std::string::npos) return true;
        return false;
    }

    test::TempFolder temp;
    const fs::path& folder = temp.path();
};

TEST_F(ShaderCacheTest, ALaterStartLoadsEveryProgramFromTheCacheAndDrawsTheSame)
{
    startAndDraw();
    const auto written = files();
    // The drawing has succeeded by now, so an empty folder means there was nothing to store, not
    // that the renderer failed.
    if (written.empty()) GTEST_SKIP() << "this GL keeps no program binaries";
    EXPECT_EQ(written.size(), 6u); // lit, shadow, sky, particle, interface, world interface
    std::vector<fs::file_time_type> writtenAt;
    for (const fs::path& f : written) writtenAt.push_back(fs::last_write_time(f));

    startAndDraw();
    EXPECT_FALSE(loggedWarnings()) << log.lines().back();
    ASSERT_EQ(files(), written);
    // A program built from its sources would have been written again.
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(fs::last_write_time(written[i]), writtenAt[i]) << written[i];
}

TEST_F(ShaderCacheTest, AFileThatWillNotLoadIsLoggedOnceAndBuiltOver)
{
    startAndDraw();
    if (files().empty()) GTEST_SKIP() << "this GL keeps no program binaries";
    const fs::path lit = fileOf("lit");
    ASSERT_FALSE(lit.empty());
    // Serves twice: the damaged variants are cut from it, and the file written after each rebuild
    // must equal it byte for byte.
    const std::string good = contentsOf(lit);

    // Each case spoils the file in its own way, and the reason in the log shows which check caught
    // it. The flips use xor with a nonzero value, which changes the byte whatever it was, and
    // leave the length alone so that the length check passes.
    const struct {
        const char* damage;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"empty", "", "it is cut short"},
        {"cut in the header", good.substr(0, 12), "it is cut short"},
        {"not ours", std::string(good.size(), 'x'), "it is not a program cache file"},
        {"cut in the binary", good.substr(0, good.size() - 7), "its length is wrong"},
        {"a byte of the binary flipped", good.substr(0, good.size() - 1) + char(good.back() ^ 0x5A), "it is damaged"},
        {"a byte of the driver's name flipped", good.substr(0, 40) + char(good[40] ^ 0x20) + good.substr(41),
         "it was made for another driver or other sources"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the renderer opens it.
        std::ofstream(lit, std::ios::binary | std::ios::trunc) << c.contents;
        // Leaves only the lines of the coming start to be counted.
        log.clear();
        startAndDraw();
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 2u); // the warning, and the renderer's line
        EXPECT_EQ(lines[0], "renderer: shader cache file " + lit.string() + " cannot be used (" + c.reason + "); \"lit\" is built from its sources");
        EXPECT_EQ(contentsOf(lit), good);
    }
}

TEST_F(ShaderCacheTest, AFolderThatCannotBeWrittenIsOneLineAndEveryProgramStillBuilds)
{
    // A plain file in the middle of the path makes creating the folder fail for every user, even
    // one whom file permissions do not stop.
    std::ofstream(folder / "file") << "in the way";
    const fs::path blocked = folder / "file" / "shaders";
    std::string error;
    auto renderer = Renderer::create(*window, log, error, blocked);
    ASSERT_NE(renderer, nullptr) << error;
    int lines = 0;
    // Counted rather than searched for, because several programs fail to be stored and the message
    // must still come once.
    for (const std::string& line : log.lines()) lines += line.find("cannot write the shader cache") != std::string::npos;
    if (lines == 0) GTEST_SKIP() << "this GL keeps no program binaries";
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(log.contains("renderer: cannot write the shader cache in " + blocked.string() + "; programs are built from their sources at each start"));
}

} // namespace
} // namespace cd::rendertest
