#include "app/ContentCheck.h"
#include "app/GameComponents.h"
#include "platform/scene/ContentLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cd {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

TEST(ContentCheck, TheGamesOwnContentHasNoProblems)
{
    registerGameComponents();
    const auto problems = checkContent(ContentLibrary::builtInRoot());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(ContentCheck, ReportsEachKindOfFlawWithItsFile)
{
    registerGameComponents();
    const auto problems = checkContent(COPPERDRAKE_TEST_FIXTURES "/flawed-content");
    const std::string all = joined(problems);
    // A misspelt field, a copy of a template that does not exist, a scene the build
    // list names without a file.
    EXPECT_THAT(all, HasSubstr("scenes/Typo.json")) << all;
    EXPECT_THAT(all, HasSubstr("\"colour\""));
    EXPECT_THAT(all, HasSubstr("NoSuchVase"));
    EXPECT_THAT(all, HasSubstr("build.json: the scene \"Vanished\" has no file"));
    // An animation event nobody receives.
    EXPECT_THAT(all, HasSubstr("scenes/Waving.json: \"Flag\": controller \"Waver\""));
    // Sounds: one the code plays and one a button asks for, both missing.
    EXPECT_THAT(problems, Contains("the sound registry has no \"FireAxe\", which the game plays"));
    EXPECT_THAT(all, HasSubstr("scenes/Sounds.json: \"Canvas/Play\", button: the sound registry has no \"Fanfare\""));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("no \"Hammer\""))) << all;
    // Translations: a name one table lacks (English stands in for it) and a text that does
    // not fit its label even shrunk; the texts that fit are not reported.
    EXPECT_THAT(all, HasSubstr("scenes/Labels.json: \"Canvas/Other\": no German text for \"Untranslated\""));
    EXPECT_THAT(all, HasSubstr("scenes/Labels.json: \"Canvas/Short\": the Turkish text \"Sığar mı"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("the German text \"Passt\"")));
    EXPECT_THAT(all, HasSubstr("no French text for \"Fits\"")) << "a language without a table lacks every text";
    // Level starts that lead nowhere: a button, a map marker, and the next level after
    // Level001 (Level003, the last, leads to the overview by design).
    EXPECT_THAT(all, HasSubstr("scenes/Starts.json: \"Canvas/PlaySeven\", button StartLevel 7: starts \"Level007\", which has no scene"));
    EXPECT_THAT(all, HasSubstr("scenes/Starts.json: \"Level004\", LevelButton: starts \"Level004\", which has no scene"));
    EXPECT_THAT(all, HasSubstr("scenes/Level001.json: NextLevel leads to \"Level002\", which has no scene"));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("\"Level001\", which"))) << all;
    EXPECT_THAT(all, ::testing::Not(HasSubstr("Level003.json: NextLevel"))) << all;
}

} // namespace
} // namespace cd
