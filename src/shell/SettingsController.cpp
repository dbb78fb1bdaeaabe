/*
 * Keeps three things together for each switch: the sound manager's state, the stored value and the
 * pair of looks. A press tells the sound manager first, then showSwitch() writes the store and
 * swaps the looks. start() only reads the store to set the looks and sends nothing to the sound
 * manager.
 */
#include "shell/SettingsController.h"

#include "audio/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"

namespace cd {

namespace {

// Despite the key names, a stored 1 means off and 0 means on, for both keys.
constexpr std::string_view soundKey = "SoundOn";
constexpr std::string_view musicKey = "MusicOn";

// Lets a scene leave out either look of a pair.
void setShown(GameObject* look, bool shown)
{
    if (look) look->setActive(shown);
}

} // namespace

void SettingsController::describe(ClassBuilder<SettingsController>& c)
{
    c.field("soundManager", &SettingsController::soundManager)
        .field("SoundOn", &SettingsController::SoundOn)
        .field("SoundOff", &SettingsController::SoundOff)
        .field("MusicOn", &SettingsController::MusicOn)
        .field("MusicOff", &SettingsController::MusicOff)
        .operation("TurnOnSound", &SettingsController::TurnOnSound)
        .operation("TurnOffSound", &SettingsController::TurnOffSound)
        .operation("TurnOnMusic", &SettingsController::TurnOnMusic)
        .operation("TurnOffMusic", &SettingsController::TurnOffMusic);
}

void SettingsController::start()
{
    soundManager = bindComponentByName<SoundManager>(*this, "SoundManager");
    const SettingsStore& store = world().store();
    // Any value other than 1 counts as on. This test has to agree with what showSwitch() writes.
    const bool soundOn = store.read(soundKey) != 1;
    setShown(SoundOn.get(), soundOn);
    setShown(SoundOff.get(), !soundOn);
    const bool musicOn = store.read(musicKey) != 1;
    setShown(MusicOn.get(), musicOn);
    setShown(MusicOff.get(), !musicOn);
}

// Shared by all four presses. Turning sound off writes 1 under "SoundOn", shows SoundOff and hides
// SoundOn; pressing the same switch again gives the same result.
void SettingsController::showSwitch(std::string_view key, bool on, GameObject* onLook, GameObject* offLook)
{
    world().store().write(key, on ? 0 : 1);
    setShown(on ? onLook : offLook, true);
    setShown(on ? offLook : onLook, false);
}

void SettingsController::TurnOnSound()
{
    // Without a sound manager the choice is still stored and shown.
    if (soundManager) soundManager->TurnOnSound();
    showSwitch(soundKey, true, SoundOn.get(), SoundOff.get());
}

void SettingsController::TurnOffSound()
{
    if (soundManager) soundManager->TurnOffSound();
    showSwitch(soundKey, false, SoundOn.get(), SoundOff.get());
}

void SettingsController::TurnOnMusic()
{
    if (soundManager) soundManager->TurnOnMusic();
    showSwitch(musicKey, true, MusicOn.get(), MusicOff.get());
}

void SettingsController::TurnOffMusic()
{
    if (soundManager) soundManager->TurnOffMusic();
    showSwitch(musicKey, false, MusicOn.get(), MusicOff.get());
}

} // namespace cd
