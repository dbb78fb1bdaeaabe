// Draws tiny scenes through the real GL path into an offscreen picture and reads pixels
// back. Needs a display (or SDL's offscreen driver with EGL); skipped without one.

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

#include "RenderFixture.h"

#include <cstdlib>

namespace cd::rendertest {
namespace {

struct Rgb {
    int r, g, b;
};

class GlSmokeTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        std::string error;
        renderer = Renderer::create(*window, log, error);
        ASSERT_NE(renderer, nullptr) << error;
        MaterialLibrary::instance().define({"FlatRed", Color(1, 0, 0, 1), Color(0, 0, 0, 1), BlendMode::Opaque, true});
        MaterialLibrary::instance().define({"FlatGreen", Color(0, 1, 0, 1), Color(0, 0, 0, 1), BlendMode::Opaque, true});
        MaterialLibrary::instance().define({"Chalk", Color(1, 1, 1, 1)});
    }
    void TearDown() override
    {
        renderer.reset();
        WindowFixture::TearDown();
    }

    ImageData frame()
    {
        renderer->requestCapture();
        renderer->render(world);
        auto image = renderer->takeCapture();
        EXPECT_TRUE(image);
        return image ? *image : ImageData{};
    }
    // The pixel at fractions of the picture from the top left.
    static Rgb at(const ImageData& image, float fx, float fy)
    {
        const int x = std::min(image.width - 1, int(fx * float(image.width)));
        const int y = std::min(image.height - 1, int(fy * float(image.height)));
        const std::uint8_t* p = image.pixels.data() + (std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<Renderer> renderer;
};

// Sky of one colour, no fog: what is not covered reads (0, 0, 255).
constexpr const char* plainSky =
    R"({"name": "Env", "components": [{"type": "Environment", "skyTop": "#0000FF", "skyHorizon": "#0000FF", "skyBottom": "#0000FF", "fog": false}]})";

TEST_F(GlSmokeTest, AnUnlitBoxInFrontOfTheCameraFillsTheMiddleAndSkyTheCorners)
{
    load(std::string(R"({"objects": [)") + plainSky + R"(,
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Box", "position": [0, 0, 5], "scale": [1.5, 1.5, 1.5], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]},
        {"name": "Right", "position": [1.2, 2.0, 5], "scale": [0.5, 0.5, 0.5], "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "FlatGreen"}]}
    ]})");
    const ImageData image = frame();
    EXPECT_EQ(image.width, 90);
    EXPECT_EQ(image.height, 160);
    const Rgb centre = at(image, 0.5f, 0.5f);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.b, 0);
    for (const auto& [fx, fy] : {std::pair{0.02f, 0.02f}, std::pair{0.98f, 0.98f}, std::pair{0.02f, 0.98f}}) {
        const Rgb corner = at(image, fx, fy);
        EXPECT_EQ(corner.b, 255) << fx << "," << fy;
        EXPECT_EQ(corner.r, 0) << fx << "," << fy;
    }
    // +X is on the right of the picture and +Y at the top.
    const Rgb green = at(image, 0.5f + 1.2f / 5.0f / (2.0f * 0.57735f * 9.0f / 16.0f), 0.5f - 2.0f / 5.0f / (2.0f * 0.57735f));
    EXPECT_EQ(green.g, 255);
    EXPECT_LT(renderer->lastStats().drawCalls, 8);
}

TEST_F(GlSmokeTest, AWideWindowIsFilledToItsEdges)
{
    std::string error;
    renderer.reset();
    window = Window::open({"render test", 300, 160, true, false}, error);
    ASSERT_NE(window, nullptr) << error;
    renderer = Renderer::create(*window, log, error);
    ASSERT_NE(renderer, nullptr) << error;
    load(std::string(R"({"objects": [)") + plainSky + R"(, {"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    const PixelRect vp = window->viewport();
    EXPECT_EQ(vp.x, 0);
    EXPECT_EQ(vp.y, 0);
    EXPECT_EQ(vp.width, window->drawableWidth());
    EXPECT_EQ(vp.height, window->drawableHeight());
    const ScreenShape shape = window->screenShape();
    EXPECT_EQ(shape.width, vp.width);
    EXPECT_EQ(shape.insets, SafeInsets{});
    const ImageData image = frame();
    EXPECT_EQ(image.width, vp.width);
    EXPECT_EQ(image.height, vp.height);
    for (const float x : {0.01f, 0.5f, 0.99f}) EXPECT_EQ(at(image, x, 0.5f).b, 255) << "sky at x " << x;
}

TEST_F(GlSmokeTest, TheSunsShadowDarkensTheGroundBehindARoof)
{
    // Looking straight down (+Z is the top of the picture) at a roof 3 above the ground; the
    // sun, 60 degrees up, throws its shadow about 1.7 toward +Z.
    load(std::string(R"({"objects": [)") + plainSky + R"(,
        {"name": "Main Camera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "DirectionalLight", "shadowStrength": 1}]},
        {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Chalk", "castShadows": false}]},
        {"name": "Roof", "position": [0, 3, 0], "scale": [2, 0.2, 2], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]}
    ]})");
    const ImageData image = frame();
    const Rgb roof = at(image, 0.5f, 0.5f);
    const Rgb shade = at(image, 0.5f, 0.31f);  // ground at z = 2.2
    const Rgb open = at(image, 0.5f, 0.85f);   // ground at z = -4
    EXPECT_EQ(roof.g, 0);
    EXPECT_GT(open.r, 200);
    EXPECT_LT(shade.r + 60, open.r) << "shade " << shade.r << ", open " << open.r;
    EXPECT_GT(shade.r, 40); // ambient light still reaches it

    world.find("Roof")->setActive(false);
    EXPECT_GT(at(frame(), 0.5f, 0.31f).r, 200);
}

TEST_F(GlSmokeTest, AShadowFollowsItsCasterFromFrameToFrame)
{
    // As above, between two still posts that fix the shadow map's extent: the map of a
    // still frame is kept, and must not be once the roof moves.
    load(std::string(R"({"objects": [)") + plainSky + R"(,
        {"name": "Main Camera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Sun", "rotation": [60, 0, 0], "components": [{"type": "DirectionalLight", "shadowStrength": 1}]},
        {"name": "Ground", "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Chalk", "castShadows": false}]},
        {"name": "Roof", "position": [0, 3, 0], "scale": [1, 0.2, 1], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]},
        {"name": "Left", "position": [-3.2, 3, 0], "scale": [0.5, 0.2, 0.5], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]},
        {"name": "Right", "position": [3.2, 3, 0], "scale": [0.5, 0.2, 0.5], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]}
    ]})");
    const float shadeY = 0.31f; // ground at z = 2.2, behind the roof
    EXPECT_LT(at(frame(), 0.5f, shadeY).r, 140);
    EXPECT_LT(at(frame(), 0.5f, shadeY).r, 140); // the same, from the kept map

    world.find("Roof")->transform().setLocalPosition({1.8f, 3, 0});
    const ImageData moved = frame();
    EXPECT_GT(at(moved, 0.5f, shadeY).r, 200);
    EXPECT_LT(at(moved, 0.5f + 1.8f / 6.5f, shadeY).r, 140);
    world.find("Roof")->transform().setLocalPosition({0, 3, 0});
    EXPECT_LT(at(frame(), 0.5f, shadeY).r, 140);
}

TEST_F(GlSmokeTest, InterfaceQuadsDrawOverTheSceneAndFollowTheirImagesVersion)
{
    load(std::string(R"({"objects": [)") + plainSky + R"(, {"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    ImageData coverage;
    coverage.width = 2;
    coverage.height = 2;
    coverage.channels = 1;
    coverage.pixels = {255, 255, 255, 255};
    renderer->setUiSource([&](UiDrawList& list) {
        // The top-left quarter of the canvas, in yellow through the coverage image.
        const Color yellow(1, 1, 0, 1);
        list.vertices = {{{0, 0}, {0, 0}, yellow}, {{540, 0}, {1, 0}, yellow}, {{540, 960}, {1, 1}, yellow}, {{0, 960}, {0, 1}, yellow}};
        list.indices = {0, 1, 2, 0, 2, 3};
        list.commands = {{&coverage, 0, 6, false, {}}};
    });
    const Rgb covered = at(frame(), 0.25f, 0.25f);
    EXPECT_EQ(covered.r, 255);
    EXPECT_EQ(covered.g, 255);
    EXPECT_EQ(covered.b, 0);

    coverage.pixels = {0, 0, 0, 0};
    ++coverage.version;
    const ImageData after = frame();
    EXPECT_EQ(at(after, 0.25f, 0.25f).b, 255); // the sky shows through again
    EXPECT_EQ(at(after, 0.75f, 0.75f).b, 255);
}

TEST_F(GlSmokeTest, SeeThroughSurfacesBlendFarthestFirstAndOpaqueOnesInFrontHideThem)
{
    MaterialLibrary::instance().define({"SeeRed", Color(1, 0, 0, 0.5f), Color(0, 0, 0, 1), BlendMode::Alpha, true});
    MaterialLibrary::instance().define({"SeeGreen", Color(0, 1, 0, 0.5f), Color(0, 0, 0, 1), BlendMode::Alpha, true});
    // A red pane in the middle at 3 in front of a green sheet over everything at 6; a
    // second red pane far off to the side shares the near one's batch. An opaque red box
    // low down at 2 stands in front of the sheet.
    load(std::string(R"({"objects": [)") + plainSky + R"(,
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "NearPane", "position": [0, 0, 3], "scale": [0.6, 0.6, 0.02], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "SeeRed"}]},
        {"name": "FarPane", "position": [8, 0, 30], "scale": [0.6, 0.6, 0.02], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "SeeRed"}]},
        {"name": "Sheet", "position": [0, 0, 6], "scale": [20, 20, 0.02], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "SeeGreen"}]},
        {"name": "Box", "position": [0, -0.9, 2], "scale": [0.6, 0.6, 0.6], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatRed"}]}
    ]})");
    const ImageData image = frame();
    // Sky, then the green sheet, then the red pane over it: (128, 64, 64). Red under
    // green would read (64, 128, 64).
    const Rgb middle = at(image, 0.5f, 0.5f);
    EXPECT_NEAR(middle.r, 128, 6);
    EXPECT_NEAR(middle.g, 64, 6);
    EXPECT_NEAR(middle.b, 64, 6);
    const Rgb sheet = at(image, 0.2f, 0.2f);
    EXPECT_NEAR(sheet.g, 128, 6);
    EXPECT_NEAR(sheet.b, 128, 6);
    const Rgb box = at(image, 0.5f, 0.88f);
    EXPECT_EQ(box.r, 255);
    EXPECT_EQ(box.g, 0);
    EXPECT_EQ(box.b, 0);
}

TEST_F(GlSmokeTest, AWorldCanvasDrawsInTheSceneCutByItsFillAndHiddenByWhatStandsInFront)
{
    registerUiComponents();
    UiSystem ui(world);
    renderer->setUiSource([&](UiDrawList& list) { ui.buildDrawList(list); });
    // A 2 x 2 canvas at 5, its left half filled red; a green box at 3 in front of part of it.
    load(std::string(R"({"objects": [)") + plainSky + R"(,
        {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
        {"name": "Sign", "position": [0, 0, 5], "scale": [0.01, 0.01, 0.01],
         "components": [{"type": "Canvas", "renderMode": "World"}, {"type": "RectTransform", "sizeDelta": [200, 200]}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                      {"type": "Image", "color": "#FF0000", "fillMethod": "Horizontal", "fillAmount": 0.5}]}]},
        {"name": "Box", "position": [-0.5, -0.3, 3], "scale": [0.3, 0.3, 0.3], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "FlatGreen"}]}
    ]})");
    const ImageData image = frame();
    const Rgb filled = at(image, 0.4f, 0.45f);
    EXPECT_EQ(filled.r, 255);
    EXPECT_EQ(filled.b, 0);
    const Rgb empty = at(image, 0.6f, 0.45f);
    EXPECT_EQ(empty.r, 0);
    EXPECT_EQ(empty.b, 255);
    const Rgb hidden = at(image, 0.25f, 0.59f);
    EXPECT_EQ(hidden.r, 0);
    EXPECT_EQ(hidden.g, 255);
    renderer->setUiSource(nullptr);
}

} // namespace
} // namespace cd::rendertest
