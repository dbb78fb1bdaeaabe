#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string_view>

namespace cd {

class SoundManager;

// The sound and music switches of a settings screen or the pause panel. Stored "SoundOn"
// and "MusicOn" hold 1 when the switch is off, so a fresh store has both on. The looks
// are rebuilt from the store at start; the sound manager applied the stored state itself.
class SettingsController : public Component {
public:
    Ref<SoundManager> soundManager;
    Ref<GameObject> SoundOn;
    Ref<GameObject> SoundOff;
    Ref<GameObject> MusicOn;
    Ref<GameObject> MusicOff;

    void TurnOnSound();
    void TurnOffSound();
    void TurnOnMusic();
    void TurnOffMusic();

    static void describe(ClassBuilder<SettingsController>& c);

protected:
    void start() override;

private:
    void showSwitch(std::string_view key, bool on, GameObject* onLook, GameObject* offLook);
};

} // namespace cd
