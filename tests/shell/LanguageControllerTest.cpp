/*
 * Loads a language screen built as JSON text, calls SetLanguage on its controller, and compares
 * the language the localization package reports with the marker objects left active. open() has to
 * run first in each test, and again after restartGame, because a restart discards the world but
 * keeps the store file. What comes back after such a restart shows which choices were stored.
 */
#include "shell/LanguageController.h"

#include "platform/packages/Localization.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

const char* const markers[] = {"EnglishSelected", "TurkishSelected", "FrenchSelected",     "GermanSelected",
                               "ItalianSelected", "SpanishSelected", "PortugueseSelected", "BrasilSelected"};

std::string languageScene()
{
    // Each marker name is used twice, as a controller field and as the object that field names, so
    // one list keeps the two in step. All markers start inactive; one that is seen active was
    // therefore switched on by the running scene.
    std::string fields, objects;
    for (const std::string m : markers) {
        fields += ", \"" + m + "\": \"" + m + "\"";
        objects += ", {\"name\": \"" + m + "\", \"active\": false}";
    }
    return R"({"objects": [{"name": "Localization", "components": [{"type": "Localization"}]},
        {"name": "Languages", "components": [{"type": "LanguageController")" + fields + "}]}" + objects + "]}";
}

class LanguageTest : public ::testing::Test {
protected:
    void open()
    {
        game.addScene("Languages", languageScene());
        ASSERT_EQ(game.load("Languages"), "");
        game.step();
    }
    LanguageController& screen() { return game.component<LanguageController>("Languages"); }
    std::string language() { return Localization::of(*game.world)->currentLanguage(); }
    std::string markersShown()
    {
        std::string shown;
        for (const char* m : markers)
            if (game.object(m).activeSelf()) shown += shown.empty() ? m : std::string(" ") + m;
        return shown;
    }

    GameHarness game;
};

TEST_F(LanguageTest, TheScreenMarksTheLanguageInForceWhenItStarts)
{
    open();
    EXPECT_EQ(markersShown(), "EnglishSelected");
}

TEST_F(LanguageTest, BrasilSetsPortugueseAndAfterARestartPortugueseIsMarked)
{
    open();
    screen().SetLanguage("Brasil");
    EXPECT_EQ(language(), "Portuguese");
    EXPECT_EQ(markersShown(), "BrasilSelected");

    game.restartGame();
    open();
    EXPECT_EQ(language(), "Portuguese");
    EXPECT_EQ(markersShown(), "PortugueseSelected");

    screen().SetLanguage("German");
    EXPECT_EQ(markersShown(), "GermanSelected");
}

TEST_F(LanguageTest, ANameOutsideTheTableReachesThePackageButLeavesTheMarkers)
{
    open();
    screen().SetLanguage("Turkish");
    screen().SetLanguage("Klingon");
    EXPECT_EQ(language(), "Klingon");
    EXPECT_EQ(markersShown(), "TurkishSelected");
    // Klingon replaced Turkish in the package but not in the store, so the restart brings Turkish
    // back.
    game.restartGame();
    open();
    EXPECT_EQ(language(), "Turkish") << "only the seven languages are kept";
}

} // namespace
} // namespace cd::test
