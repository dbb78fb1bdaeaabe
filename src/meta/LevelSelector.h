#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

class ScrollRect;

// Scrolls a chapter map's panel so that the next level to play is in view when the map
// opens. Exactly one chapter flag is meant to be set; the first set one counts.
class LevelSelector : public Component {
public:
    Ref<ScrollRect> myScrollRect;
    Vec2 myPosition{0.0f};
    bool chapter01 = false;
    bool chapter02 = false;
    bool chapter03 = false;
    bool chapter04 = false;

    static void describe(ClassBuilder<LevelSelector>& c);

protected:
    void start() override;

private:
    int chapterShown() const;
};

} // namespace cd
