/*
 * Checks that the localization component starts in English, keeps whatever language name it is
 * given and takes its language from scene data, in a world that Localization::of searches for the
 * component.
 */
#include "platform/engine/World.h"
#include "platform/packages/Localization.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace cd {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() : world(log, store)
    {
        log.setEchoToStderr(false);
        registerLocalizationComponents();
    }
    // Members are constructed in this order and destroyed in reverse, so the store and log exist
    // before the world that receives them and outlive it.
    MemoryStore store;
    Log log;
    World world;
};

TEST_F(LocalizationTest, TheLanguageIsEnglishUntilSetAndThenWhateverNameItWasGiven)
{
    auto& localization = world.createObject("Localization").addComponent<Localization>();
    EXPECT_EQ(localization.currentLanguage(), "English");
    localization.setCurrentLanguage("Turkish");
    EXPECT_EQ(localization.currentLanguage(), "Turkish");
    // An unlikely name has to come back unchanged, with no error and no fallback to English.
    localization.setCurrentLanguage("Klingon");
    EXPECT_EQ(localization.currentLanguage(), "Klingon");
    EXPECT_EQ(Localization::of(world), &localization);
}

TEST_F(LocalizationTest, TheSceneMaySetTheLanguageInForceWhenTheObjectIsCreated)
{
    ContentLibrary content(ContentLibrary::builtInRoot());
    const char* scene = R"({"objects": [{"name": "Localization", "components": [{"type": "Localization", "language": "German"}]}]})";
    BuiltScene built = content.buildSceneFromText(scene, "scenes/Launch.json");
    ASSERT_TRUE(built.ok()) << built.error;
    world.addRoots(std::move(built.roots));
    Localization* localization = Localization::of(world);
    ASSERT_NE(localization, nullptr);
    EXPECT_EQ(localization->currentLanguage(), "German");
}

} // namespace
} // namespace cd
