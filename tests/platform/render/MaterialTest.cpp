/*
 * Checks how material names turn into materials: in scene files, on a renderer at run time, and
 * when materials.json is read. The scene tests use RenderFixture to load JSON or to catch the load
 * error, while the file tests write their own materials.json into a temporary folder and pass that
 * folder to loadFrom. Both kinds go through MaterialLibrary::instance(), so names defined by the
 * file tests must not clash with names other tests rely on. Error messages are compared by
 * fragments, which leaves their wording and order free.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include "RenderFixture.h"

#include <filesystem>
#include <fstream>

namespace cd::rendertest {
namespace {

class MaterialTest : public RenderFixture {};

TEST_F(MaterialTest, BadNamesInSceneFilesFailTheLoadNamingFileObjectComponentAndField)
{
    struct Case {
        const char* what;
        const char* scene;
        std::vector<std::string> expected;
    };
    // Each case lists what the message must contain to lead the reader to the mistake. A nested
    // object is named by its path, as in Fx/Fire, and a value of the wrong type, such as the
    // number 3, is answered with what was expected instead of being called an unknown name.
    const Case cases[] = {
        {"unknown material",
         R"({"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Bronze"}]}]})",
         {"Test.json", "\"Crate\"", "MeshRenderer", "\"material\"", "unknown material \"Bronze\""}},
        {"unknown mesh", R"({"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})",
         {"Test.json", "\"Crate\"", "\"mesh\"", "unknown mesh \"teapot\""}},
        {"material of a particle system", R"({"objects": [{"name": "Fx", "children": [{"name": "Fire",
            "components": [{"type": "ParticleSystem", "material": 3}]}]}]})",
         {"\"Fx/Fire\"", "ParticleSystem", "\"material\"", "a material name"}},
        {"simulation space", R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "simulationSpace": "galaxy"}]}]})",
         {"\"simulationSpace\"", "\"local\" or \"world\"", "galaxy"}},
    };
    for (const Case& c : cases) {
        const std::string error = loadError(c.scene);
        // EXPECT lets the loop go on, so one run reports every missing fragment of every case.
        for (const std::string& fragment : c.expected)
            EXPECT_NE(error.find(fragment), std::string::npos) << c.what << "\n  message: " << error << "\n  missing: " << fragment;
    }
}

TEST_F(MaterialTest, ARendererSwapsItsMaterialAtRunTimeAndKeepsItForAnUnknownName)
{
    load(R"({"objects": [{"name": "Star", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Blue"}]}]})");
    auto& renderer = component<MeshRenderer>("Star");
    renderer.setMaterial("Gold");
    EXPECT_EQ(renderer.material.name(), "Gold");
    // Reading a value of the material itself shows that the data was swapped along with the name.
    EXPECT_FLOAT_EQ(renderer.material.get().emissive.x, 0.3f);

    // The same change made by operation name with a string argument must end up in the same place
    // as the direct call.
    invokeOperation(*world.find("Star"), "SetMaterial", std::string("Blue"));
    EXPECT_EQ(renderer.material.name(), "Blue");

    // An unknown name at run time is logged and leaves the current material in place, whereas the
    // same mistake in a scene file fails the load.
    renderer.setMaterial("Platinum");
    EXPECT_EQ(renderer.material.name(), "Blue");
    EXPECT_TRUE(log.contains("unknown material \"Platinum\""));
}

TEST_F(MaterialTest, ARendererWithoutAMaterialDrawsWithTheDefault)
{
    load(R"({"objects": [{"name": "Plain", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]}]})");
    EXPECT_EQ(component<MeshRenderer>("Plain").material.name(), "Default");
}

// A content folder written by the test, for materials.json.
class MaterialFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique suffix over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/copperdrake-materials-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // loadFrom reads it. Opening it also empties the old file, which lets one test write several
    // versions in turn.
    void write(const std::string& json) { std::ofstream(root / "materials.json") << json; }
    std::filesystem::path root;
};

TEST_F(MaterialFileTest, TheFileDefinesNamedMaterials)
{
    // Colours are given both as hex text and as an array. FileMoss leaves out blend and emissive
    // to show their defaults, opaque and black.
    write(R"({"FileLava": {"baseColor": "#FF4000", "emissive": "#802000", "blend": "additive", "unlit": true},
              "FileMoss": {"baseColor": [0.1, 0.5, 0.2]}})");
    // loadFrom returns an error message on failure and nothing on success, so false means the file
    // was accepted.
    ASSERT_FALSE(MaterialLibrary::instance().loadFrom(root));
    const auto lava = MaterialLibrary::instance().find("FileLava");
    ASSERT_NE(lava, nullptr);
    // Hex pairs are only divided by 255, with no gamma conversion: 40 is 64, giving about 0.251,
    // and 80 is 128, giving about 0.502.
    EXPECT_FLOAT_EQ(lava->baseColor.y, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(lava->emissive.x, 128.0f / 255.0f);
    EXPECT_EQ(lava->blend, BlendMode::Additive);
    EXPECT_TRUE(lava->unlit);
    const auto moss = MaterialLibrary::instance().find("FileMoss");
    ASSERT_NE(moss, nullptr);
    EXPECT_EQ(moss->blend, BlendMode::Opaque);
    EXPECT_FLOAT_EQ(moss->emissive.x, 0.0f);
}

TEST_F(MaterialFileTest, ABrokenFileIsRefusedWholeWithTheFileTheMaterialAndTheField)
{
    struct Case {
        const char* json;
        std::vector<std::string> expected;
    };
    // In the second case BrokenA is valid and comes before the faulty BrokenB, yet it must not be
    // registered either. The others cover an unknown field, a repeated name, values of the wrong
    // shape and text that breaks off.
    const Case cases[] = {
        {R"({"BrokenA": {"blend": "glow"}})", {"materials.json", "material \"BrokenA\"", "\"blend\"", "\"opaque\", \"alpha\" or \"additive\"", "glow"}},
        {R"({"BrokenA": {}, "BrokenB": {"baseColor": "red"}})", {"materials.json", "material \"BrokenB\"", "\"baseColor\"", "#RRGGBB"}},
        {R"({"BrokenA": {"shine": 3}})", {"materials.json", "unknown field \"shine\""}},
        {R"({"BrokenA": {}, "BrokenA": {}})", {"materials.json", "BrokenA"}},
        {R"({"BrokenA": "red"})", {"materials.json", "material \"BrokenA\"", "an object"}},
        {R"(["Grass"])", {"materials.json", "an object of material names"}},
        {R"({"BrokenA": {"baseColor": "#FFFFFF",)", {"materials.json", "not valid JSON"}},
    };
    for (const Case& c : cases) {
        write(c.json);
        const auto error = MaterialLibrary::instance().loadFrom(root);
        // This has to be an ASSERT, because the error is dereferenced below.
        ASSERT_TRUE(error) << c.json;
        for (const std::string& fragment : c.expected)
            EXPECT_NE(error->find(fragment), std::string::npos) << c.json << "\n  message: " << *error << "\n  missing: " << fragment;
        EXPECT_EQ(MaterialLibrary::instance().find("BrokenA"), nullptr) << c.json; // nothing of a broken file is kept
    }
}

// A missing materials.json is no error, unlike a broken one, so a content folder may do without
// it.
TEST_F(MaterialFileTest, AContentFolderWithoutTheFileLoadsWithNoMaterials)
{
    EXPECT_FALSE(MaterialLibrary::instance().loadFrom(root));
}

} // namespace
} // namespace cd::rendertest
