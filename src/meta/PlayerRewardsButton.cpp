/*
 * Runs one level reward from display to payout. At start the button reads the levels won and its
 * stored claim, then switches on the matching state object. A press goes through GetReward, which
 * opens the window, pays one kind of reward and records the claim. The payout methods change the
 * coins or the energy pool, refresh the related display and fill the window with an icon and a
 * line from the word table.
 */
#include "meta/PlayerRewardsButton.h"

#include "meta/CoinController.h"
#include "meta/MaximumEnergyDisplay.h"
#include "meta/StoredValues.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/packages/EnergyPool.h"
#include "platform/packages/Localization.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cd {

namespace {

struct RewardWords {
    const char* language;
    const char* coins;         // after the amount
    const char* energy;        // after the amount
    const char* maximumBefore; // before the amount
    const char* maximumAfter;  // after the amount
};

// Spaces beside the amount belong to the strings, since the text functions join the parts as they
// are.
const RewardWords rewardWords[] = {
    {"English", " Coins!", " Energy!", "Maximum energy increased by ", ""},
    {"Turkish", " Altın!", " Enerji!", "Maksimum enerji sayısı ", " arttı!"},
    {"German", " Münzen!", " Energie!", "Maximale Energie erhöht um ", ""},
    {"Italian", " Monete!", " Energia!", "Energia massima aumentata di ", ""},
    {"Spanish", " Monedas!", " Energía!", "Energía máxima aumentada en ", ""},
    {"French", " Or!", " Énergie!", "Énergie maximale augmentée de ", ""},
    {"Portuguese", " Moedas!", " Energia!", "Energia máxima aumentada em ", ""},
};

// The name must match a row exactly, including case; any other name gives nullptr, which the text
// functions turn into no text.
const RewardWords* wordsFor(std::string_view language)
{
    const auto found = std::find_if(std::begin(rewardWords), std::end(rewardWords),
                                    [&](const RewardWords& w) { return language == w.language; });
    return found == std::end(rewardWords) ? nullptr : found;
}

void show(const Ref<GameObject>& object, bool shown)
{
    if (object) object->setActive(shown);
}

} // namespace

std::optional<std::string> coinRewardText(int amount, std::string_view language)
{
    const RewardWords* words = wordsFor(language);
    if (!words) return std::nullopt;
    return std::to_string(amount) + words->coins;
}

std::optional<std::string> energyRewardText(int amount, std::string_view language)
{
    const RewardWords* words = wordsFor(language);
    if (!words) return std::nullopt;
    return std::to_string(amount) + words->energy;
}

// The amount sits between two parts because word order differs: 2 gives "Maximum energy increased
// by 2" in English and "Maksimum enerji sayısı 2 arttı!" in Turkish.
std::optional<std::string> maximumEnergyRewardText(int amount, std::string_view language)
{
    const RewardWords* words = wordsFor(language);
    if (!words) return std::nullopt;
    return words->maximumBefore + std::to_string(amount) + words->maximumAfter;
}

void PlayerRewardsButton::describe(ClassBuilder<PlayerRewardsButton>& c)
{
    c.field("RewardOnThisLevel", &PlayerRewardsButton::RewardOnThisLevel)
        .field("isThisClaimed", &PlayerRewardsButton::isThisClaimed)
        .field("goldReward", &PlayerRewardsButton::goldReward)
        .field("goldAmount", &PlayerRewardsButton::goldAmount)
        .field("energyReward", &PlayerRewardsButton::energyReward)
        .field("energyAmount", &PlayerRewardsButton::energyAmount)
        .field("increaseMaximumEnergyReward", &PlayerRewardsButton::increaseMaximumEnergyReward)
        .field("maxEnergyAmount", &PlayerRewardsButton::maxEnergyAmount)
        .field("numberOfCompletedLevels", &PlayerRewardsButton::numberOfCompletedLevels)
        .field("ThisIsLocked", &PlayerRewardsButton::ThisIsLocked)
        .field("ThisIsClaimed", &PlayerRewardsButton::ThisIsClaimed)
        .field("ReadyToClaim", &PlayerRewardsButton::ReadyToClaim)
        .field("RewardClaimedWindow", &PlayerRewardsButton::RewardClaimedWindow)
        .field("RewardText", &PlayerRewardsButton::RewardText)
        .field("GoldIcon", &PlayerRewardsButton::GoldIcon)
        .field("EnergyIcon", &PlayerRewardsButton::EnergyIcon)
        .field("MaxEnergyIcon", &PlayerRewardsButton::MaxEnergyIcon)
        .field("rewardButton", &PlayerRewardsButton::rewardButton)
        .operation("GetReward", &PlayerRewardsButton::GetReward);
}

// A threshold of 10 gives "LevelReward10". The threshold is the only thing that tells claims
// apart, so two rewards with the same one would share a claim.
std::string PlayerRewardsButton::claimKey() const { return "LevelReward" + std::to_string(RewardOnThisLevel); }

void PlayerRewardsButton::start()
{
    numberOfCompletedLevels = storedCompletedLevels(world());
    coinController = bindComponentByName<CoinController>(*this, "GameManager");
    energyPool = bindComponentByName<EnergyPool>(*this, "LifeSystem-Classic");
    maximumEnergyDisplay = bindComponentByName<MaximumEnergyDisplay>(*this, "LivesFull");
    isThisClaimed = world().store().read(claimKey());
    // With a threshold of 10, 9 levels won shows the lock and 10 shows ready or claimed. Only the
    // chosen object is switched on here; the other two keep the state the scene gave them.
    if (numberOfCompletedLevels < RewardOnThisLevel)
        show(ThisIsLocked, true);
    else
        show(isThisClaimed == 1 ? ThisIsClaimed : ReadyToClaim, true);
}

void PlayerRewardsButton::GetReward()
{
    // Repeats the lock and claim tests, so a press on a locked or already claimed reward pays
    // nothing. The level count is the one read at start.
    if (isThisClaimed != 0 || numberOfCompletedLevels < RewardOnThisLevel) return;
    show(RewardClaimedWindow, true);
    // One kind is paid per claim: with several flags set, gold wins over energy and energy over
    // the maximum.
    if (goldReward)
        CoinReward();
    else if (energyReward)
        EnergyReward();
    else if (increaseMaximumEnergyReward)
        MaximumEnergyReward();
    world().store().write(claimKey(), 1);
    show(ThisIsClaimed, true);
    // The copy in memory is what the guard above tests, so it must change along with the stored
    // claim or a second press would pay again.
    isThisClaimed = 1;
    show(ReadyToClaim, false);
}

void PlayerRewardsButton::showIcon(const Ref<GameObject>& icon)
{
    // Compares addresses, so the argument must be one of these three members itself; a copy of the
    // reference would match none and hide all three icons.
    for (const Ref<GameObject>* each : {&GoldIcon, &EnergyIcon, &MaxEnergyIcon}) show(*each, each == &icon);
}

void PlayerRewardsButton::setRewardText(std::optional<std::string> text)
{
    // Without a text for the language, the label keeps what it already shows.
    if (text && RewardText) RewardText->setText(std::move(*text));
}

namespace {

std::string currentLanguageOf(const World& world)
{
    const Localization* localization = Localization::of(world);
    return localization ? localization->currentLanguage() : std::string();
}

} // namespace

void PlayerRewardsButton::CoinReward()
{
    // Summed in 64 bits and then clamped, so the balance cannot wrap: 2147483600 plus 100 is
    // stored as 2147483647. A sum below zero is stored as 0.
    const std::int64_t sum = std::int64_t(storedCoins(world())) + goldAmount;
    world().store().write("Coins", int(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max())));
    if (coinController) coinController->UpdateCoinText();
    showIcon(GoldIcon);
    setRewardText(coinRewardText(goldAmount, currentLanguageOf(world())));
}

void PlayerRewardsButton::EnergyReward()
{
    showIcon(EnergyIcon);
    if (energyPool) energyPool->give(energyAmount);
    setRewardText(energyRewardText(energyAmount, currentLanguageOf(world())));
}

void PlayerRewardsButton::MaximumEnergyReward()
{
    showIcon(MaxEnergyIcon);
    if (energyPool) {
        // The amount counts twice, as new slots and as energy: an amount of 2 adds two slots and
        // gives two units.
        energyPool->addSlots(maxEnergyAmount);
        energyPool->give(maxEnergyAmount);
    }
    setRewardText(maximumEnergyRewardText(maxEnergyAmount, currentLanguageOf(world())));
    // Must follow addSlots, because the display reads the maximum from the pool.
    if (maximumEnergyDisplay) maximumEnergyDisplay->UpdateMaximumEnergy();
}

} // namespace cd
