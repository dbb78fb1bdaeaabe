/*
 * Checks how the game's language is chosen, stored and applied to texts, and how translation files
 * and locale names are read. Locale variables are process-wide, so a scoped helper clears and
 * later restores them around the tests that depend on them. The translation library is also shared
 * by the whole process: one fixture loads test tables into it and puts the built-in ones back
 * afterwards. With those in place, tests add a localization component to a world and compare the
 * language or the label text that results.
 */
#include "platform/engine/World.h"
#include "platform/packages/Localization.h"
#include "platform/packages/Translations.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/store/MemoryStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace cd {
namespace {

// Sets the locale variables for one test and puts the old ones back.
class LocaleEnvironment {
public:
    // Saves and clears all four variables before setting any, so a value from the host cannot
    // outrank the one under test. A null argument leaves its variable unset.
    explicit LocaleEnvironment(const char* language, const char* lang)
    {
        for (const char* name : names) {
            const char* old = std::getenv(name);
            // The optional keeps an unset variable apart from one set to the empty string, so that
            // each is restored as it was.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(name);
        }
        if (language) setenv("LANGUAGE", language, 1);
        if (lang) setenv("LANG", lang, 1);
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : saved_) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

private:
    static constexpr const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() : world(log, store)
    {
        log.setEchoToStderr(false);
        registerLocalizationComponents();
    }
    // Declared first, so the variables are cleared before the world is built and restored after it
    // is gone.
    LocaleEnvironment environment{nullptr, nullptr}; // the system's language plays no part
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
    // The name is not checked against any list. An unknown one is kept as given.
    localization.setCurrentLanguage("Klingon");
    EXPECT_EQ(localization.currentLanguage(), "Klingon");
    EXPECT_EQ(Localization::of(world), &localization);
}

TEST_F(LocalizationTest, TheSceneMaySetTheLanguageInForceWhenTheObjectIsCreated)
{
    ContentLibrary content(ContentLibrary::builtInRoot());
    const char* scene = R"({"objects": [{"name": "Localization", "components": [{"type": "Localization", "language": "German"}]}]})";
    // Goes through the scene loader, so the language arrives as a component field in the JSON and
    // no setter is called.
    BuiltScene built = content.buildSceneFromText(scene, "scenes/Launch.json");
    ASSERT_TRUE(built.ok()) << built.error;
    world.addRoots(std::move(built.roots));
    Localization* localization = Localization::of(world);
    ASSERT_NE(localization, nullptr);
    EXPECT_EQ(localization->currentLanguage(), "German");
}

} // namespace
} // namespace cd

namespace cd {
namespace {

class TranslationTest : public ::testing::Test {
protected:
    TranslationTest() : world(log, store)
    {
        log.setEchoToStderr(false);
        registerLocalizationComponents();
        // An empty optional means the load succeeded; otherwise it holds the error. EXPECT is used
        // because ASSERT returns from its function, which a constructor does not allow.
        EXPECT_EQ(TranslationLibrary::instance().loadFrom(std::filesystem::path(COPPERDRAKE_TEST_FIXTURES) / "localization"), std::nullopt);
    }
    // The library outlives the test, so without this reload later tests in the same process would
    // see the fixture tables.
    ~TranslationTest() override { TranslationLibrary::instance().loadFrom(ContentLibrary::builtInRoot()); }

    MemoryStore store;
    Log log;
    World world;
};

TEST_F(TranslationTest, ATextFallsBackToEnglishAndThenToItsName)
{
    const TranslationLibrary& tables = TranslationLibrary::instance();
    const struct {
        const char* name;
        const char* language;
        const char* shown;
    } cases[] = {
        {"Play", "German", "SPIELEN"},
        {"Play", "English", "PLAY"},
        {"Greeting", "German", "Hello, \"friend\".\nWelcome back."}, // an empty translation is none
        {"OnlyInEnglish", "Turkish", "Only English"},               // no Turkish table at all
        {"Play", "Klingon", "PLAY"},
        {"Nowhere", "German", "Nowhere"},
    };
    for (const auto& c : cases) EXPECT_EQ(tables.translate(c.name, c.language), c.shown) << c.name << " in " << c.language;
    EXPECT_TRUE(tables.hasTranslation("Play", "German"));
    // Asks about the German table alone. The English fallback that translate uses does not count
    // here.
    EXPECT_FALSE(tables.hasTranslation("Greeting", "German"));
    EXPECT_EQ(tables.englishNames(), (std::vector<std::string>{"Greeting", "OnlyInEnglish", "Play"}));
}

TEST(PoFile, ABrokenLineIsNamedByFileAndLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"msgid \"a\"\nmsgstr \"b\"\n", ""},
        {"msgid \"a\"\nmsgstr \"b\n", "de.po:2: not a quoted string"},
        {"msgstr \"b\"\n", "de.po:1: msgstr without a msgid before it"},
        {"msgid \"a\"\n\"x\\q\"\n", "de.po:2: not a quoted string"},
        {"\n\nmsgctxt \"menu\"\n", "de.po:3: message contexts are not used; give the entry its own msgid"},
        {"msgid \"a\"\nmsgid_plural \"as\"\n", "de.po:2: plural forms are not used"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", "de.po:2: unknown keyword \"msgtxt\""},
    };
    for (const auto& c : cases) {
        const PoEntries read = parsePo(c.text, "de.po");
        EXPECT_EQ(read.error, c.error) << c.text;
        // A file with an error yields no entries at all, not even those read before the broken
        // line.
        EXPECT_EQ(read.entries.empty(), !read.error.empty());
    }
}

// Only the language part decides, so region, encoding and modifier are ignored: pt_BR gives
// Portuguese and fr_CA.UTF-8@euro gives French. The part must match whole, so "english" is not
// taken for "en".
TEST(SystemLanguage, TheFirstLocaleOfTheSevenLanguagesWins)
{
    const struct {
        const char* locale;
        const char* language; // null: none of the seven
    } cases[] = {{"tr_TR.UTF-8", "Turkish"}, {"pt_BR", "Portuguese"}, {"de", "German"}, {"fr_CA.UTF-8@euro", "French"},
                 {"es-MX", "Spanish"},       {"it_IT", "Italian"},    {"en_GB", "English"}, {"C", nullptr},
                 {"POSIX", nullptr},         {"ja_JP.UTF-8", nullptr}, {"", nullptr},       {"english", nullptr}};
    for (const auto& c : cases) {
        const LanguageInfo* found = languageOfLocale(c.locale);
        // Both sides turn null into "none", so a missing language can be compared and printed like
        // a name.
        EXPECT_EQ(found ? std::string(found->name) : std::string("none"), c.language ? c.language : "none") << c.locale;
    }
}

TEST_F(TranslationTest, AFirstStartFollowsTheSystemAndAChoiceIsKeptUnderThePackagesKey)
{
    const struct {
        const char* languageList;
        const char* lang;
        // 0 means that nothing has been chosen yet, 2 is Turkish, and 99 matches no language.
        int stored;
        const char* expected;
    } cases[] = {
        {nullptr, "de_DE.UTF-8", 0, "German"},
        {"ja:tr_TR:de", "fr_FR", 0, "Turkish"},  // the first of the seven in order of preference
        {nullptr, "ja_JP.UTF-8", 0, "English"},  // the scene's language
        {nullptr, nullptr, 0, "English"},
        {"de", "C.UTF-8", 0, "English"},         // the C locale ignores LANGUAGE
        {nullptr, "de_DE", 2, "Turkish"},        // a stored choice beats the system
        {nullptr, "de_DE", 99, "German"},        // a damaged choice is chosen again
    };
    for (const auto& c : cases) {
        // The variables and the stored choice must be in place before the component is added,
        // because the language is read back straight after, without a frame.
        LocaleEnvironment environment(c.languageList, c.lang);
        MemoryStore fresh;
        fresh.write(Localization::languageKey, c.stored);
        World run(log, fresh);
        auto& localization = run.createObject("Localization").addComponent<Localization>();
        EXPECT_EQ(localization.currentLanguage(), c.expected) << (c.lang ? c.lang : "no LANG");
    }
}

TEST_F(TranslationTest, ALocalizedTextShowsItsTranslationAndFollowsALanguageChange)
{
    LocaleEnvironment environment(nullptr, nullptr);
    auto& localization = world.createObject("Localization").addComponent<Localization>();
    GameObject& label = world.createObject("Label");
    Text& text = label.addComponent<Text>();
    text.text = "authored";
    auto& localized = label.addComponent<LocalizedText>();
    localized.translationName = "Play";
    // The first frame replaces the authored text with the translation of the name set above.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(text.text, "PLAY");

    localization.setCurrentLanguage("German");
    // No frame is stepped after the change: the setter updates the label and stores the choice
    // before it returns.
    EXPECT_EQ(text.text, "SPIELEN");
    EXPECT_EQ(store.read(Localization::languageKey), 4);

    label.setActive(false); // a hidden label follows too, so it is right when shown
    localization.setCurrentLanguage("English");
    EXPECT_EQ(text.text, "PLAY");

    localized.SetTranslationName("OnlyInEnglish");
    EXPECT_EQ(text.text, "Only English");
}

} // namespace
} // namespace cd
