/*
 * Checks which weapon is selected when a level starts, when the player asks for another and when
 * the selected kind runs out. Each test loads a level with a given stock, changes the selection or
 * the stock, and compares the selected name with the markers, buttons and hand models, which must
 * all agree. The arrays of seven counts follow the order of kindNames.
 */
#include "LevelFixture.h"

#include "platform/scene/ClassInfo.h"

#include <array>

namespace cd::test {
namespace {

// Designated initializers must stand in the order in which the fields are declared, so this list
// also fixes which array position feeds which kind.
LevelSetup stockOf(const std::array<int, 7>& stock)
{
    return {.axe = stock[0], .hammer = stock[1], .sword = stock[2], .frostAxe = stock[3], .fireAxe = stock[4],
            .shield = stock[5], .meleeWeapon = stock[6], .enemies = 2};
}

TEST_F(LevelTest, AnExhaustedKindIsReplacedByTheFirstStockedKindOfItsPreferenceList)
{
    struct Case {
        const char* exhausted;
        std::array<int, 7> stockLeft; // axe, hammer, sword, frostAxe, fireAxe, shield, melee
        const char* chosen;
    };
    // Each kind has its own order of replacements. For the frost axe the fire axe comes before the
    // sword, but the hammer comes before the fire axe, as its two rows show.
    const Case cases[] = {
        {"Axe", {0, 0, 1, 0, 0, 0, 1}, "Sword"},
        {"Hammer", {1, 0, 1, 0, 0, 0, 0}, "Axe"},
        {"Sword", {0, 1, 0, 1, 0, 0, 0}, "Hammer"},
        {"FrostAxe", {0, 0, 1, 0, 1, 0, 0}, "FireAxe"},
        {"FrostAxe", {0, 1, 0, 0, 1, 0, 0}, "Hammer"},
        {"FireAxe", {0, 0, 1, 1, 0, 0, 0}, "FrostAxe"},
        {"Sword", {0, 0, 0, 1, 1, 0, 0}, "FrostAxe"},
        {"Shield", {0, 0, 0, 0, 0, 0, 1}, "MeleeWeapon"},
        {"MeleeWeapon", {0, 0, 0, 0, 1, 1, 0}, "FireAxe"},
        {"Axe", {0, 0, 0, 0, 0, 0, 0}, "Axe"}, // nothing left: the selection stays
    };
    for (const Case& c : cases) {
        std::array<int, 7> stock = c.stockLeft;
        // Turns the name into its position in the stock array. The search ends only at a match, so
        // each row must use a name from kindNames.
        int exhausted = 0;
        while (kindNames[exhausted] != std::string(c.exhausted)) ++exhausted;
        // A kind without stock cannot be selected, so it gets one piece first. Its count is then
        // set to 0 by hand, and UpdateWeaponTexts notices this and picks the replacement.
        stock[std::size_t(exhausted)] = 1;
        loadLevel(stockOf(stock));
        ASSERT_TRUE(invokeOperation(game.object("GameManager"), "Select" + std::string(c.exhausted)));
        weapons().count(*weaponKindNamed(c.exhausted)) = 0;
        weapons().UpdateWeaponTexts();
        EXPECT_EQ(weapons().WeaponOnUse, c.chosen) << c.exhausted << " ran out";
        EXPECT_EQ(shownMarkers("Selected"), c.chosen) << c.exhausted << " ran out";
        // Kinds that had no stock from the start are not marked as disabled, only the one that ran
        // out.
        EXPECT_EQ(shownMarkers("Disabled"), c.exhausted) << c.exhausted << " ran out";
    }
}

TEST_F(LevelTest, AfterTheLastOfFiveAxesTheHammerIsSelectedAndTheAxeButtonDisabled)
{
    game.write("ExtraAxesRank", 3);
    loadLevel({.axe = 2, .hammer = 1, .enemies = 2});
    // 2 axes from the scene and 3 from the rank make 5. Four throws leave one, so nothing may
    // change yet; the fifth brings the count to 0 and moves the selection on.
    for (int thrown = 1; thrown <= 4; ++thrown) throwOnce();
    EXPECT_EQ(weapons().WeaponOnUse, "Axe");
    EXPECT_EQ(shownMarkers("Disabled"), "");
    throwOnce();
    EXPECT_EQ(objectsNamed("ThrownAxe").size(), 5u);
    EXPECT_EQ(label("Canvas/Bar/Axe/Count"), "0");
    EXPECT_EQ(shownMarkers("Disabled"), "Axe");
    EXPECT_EQ(weapons().WeaponOnUse, "Hammer");
    EXPECT_EQ(shownMarkers("Selected"), "Hammer");
    EXPECT_EQ(shownHandModels(), "HammerModel");
    EXPECT_TRUE(game.shown("Canvas/Bar/Axe")); // the button stays
    EXPECT_EQ(manager().numberOfWeapons, 1);
}

TEST_F(LevelTest, FirstSelectionTakesTheFirstStockedKindAndShowsOnlyStockedButtons)
{
    struct Case {
        LevelSetup setup;
        const char* selected;
        const char* buttonsShown;
    };
    // A selection already set in the scene is kept when it has stock, even if the axe has some
    // too. With no stock at all the selection stays empty and no button is shown.
    const Case cases[] = {
        {{.hammer = 2, .meleeWeapon = 1}, "Hammer", "Hammer MeleeWeapon"},
        {{.shield = 1}, "Shield", "Shield"},
        {{.sword = 1, .axeButtonShown = true}, "Sword", "Axe Sword"}, // the scene's own axe button stays shown
        {{.axe = 1, .hammer = 1, .weaponOnUse = "Hammer"}, "Hammer", "Axe Hammer"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        loadLevel(c.setup);
        std::string buttons;
        // Joining the shown names in a fixed order lets one comparison find both missing and
        // surplus buttons.
        for (const char* kind : kindNames)
            if (game.shown("Canvas/Bar/" + std::string(kind))) buttons += (buttons.empty() ? "" : " ") + std::string(kind);
        EXPECT_EQ(weapons().WeaponOnUse, c.selected);
        EXPECT_EQ(shownMarkers("Selected"), std::string(*c.selected ? c.selected : ""));
        EXPECT_EQ(buttons, c.buttonsShown) << c.selected;
    }
}

TEST_F(LevelTest, SelectingAKindWithoutStockChangesNothing)
{
    loadLevel({.axe = 1, .sword = 1});
    for (const char* empty : {"SelectHammer", "SelectFrostAxe", "SelectFireAxe", "SelectShield", "SelectMeleeWeapon"}) {
        ASSERT_TRUE(invokeOperation(game.object("GameManager"), empty));
        EXPECT_EQ(weapons().WeaponOnUse, "Axe") << empty;
        EXPECT_EQ(shownMarkers("Selected"), "Axe") << empty;
        EXPECT_EQ(shownHandModels(), "AxeModel") << empty;
    }
    ASSERT_TRUE(invokeOperation(game.object("GameManager"), "SelectSword"));
    EXPECT_EQ(weapons().WeaponOnUse, "Sword");
    EXPECT_EQ(shownMarkers("Selected"), "Sword");
    EXPECT_EQ(shownHandModels(), "SwordModel");
}

TEST_F(LevelTest, ShieldIsCarriedBesideTheAxe)
{
    loadLevel({.axe = 1, .shield = 1});
    weapons().SelectShield();
    // The shield is shown in addition to the axe, while the hammer, sword and melee weapon are
    // shown alone.
    EXPECT_EQ(shownHandModels(), "AxeModel ShieldModel");
}

} // namespace
} // namespace cd::test
