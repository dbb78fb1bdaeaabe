#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class SoundManager;

// In a level scene: swaps the menu theme for the in-game music when the level starts.
class InGameMusicController : public Component {
public:
    Ref<SoundManager> soundManager;

    static void describe(ClassBuilder<InGameMusicController>& c);

protected:
    void start() override;
};

} // namespace cd
