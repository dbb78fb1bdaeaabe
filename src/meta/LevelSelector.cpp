#include "meta/LevelSelector.h"

#include "meta/StoredValues.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/ScrollRect.h"

namespace cd {

void LevelSelector::describe(ClassBuilder<LevelSelector>& c)
{
    c.field("myScrollRect", &LevelSelector::myScrollRect)
        .field("myPosition", &LevelSelector::myPosition)
        .field("chapter01", &LevelSelector::chapter01)
        .field("chapter02", &LevelSelector::chapter02)
        .field("chapter03", &LevelSelector::chapter03)
        .field("chapter04", &LevelSelector::chapter04);
}

namespace {

// Where a chapter's panel sits for a next level (1 the top, 0 the bottom); the second
// step is 0.751, not 0.75.
float verticalPositionFor(int chapter, long long nextLevel)
{
    // Five levels a step: a chapter's first five at the top, its last five at the bottom.
    const long long before = 25LL * (chapter - 1); // levels of the chapters before
    if (nextLevel <= before + 5) return 1.0f;
    if (nextLevel <= before + 10) return 0.751f;
    if (nextLevel <= before + 15) return 0.5f;
    if (nextLevel <= before + 20) return 0.25f;
    return 0.0f;
}

} // namespace

int LevelSelector::chapterShown() const
{
    const bool flags[] = {chapter01, chapter02, chapter03, chapter04};
    for (int i = 0; i < 4; ++i)
        if (flags[i]) return i + 1;
    return 0;
}

void LevelSelector::start()
{
    const int chapter = chapterShown();
    if (chapter == 0 || !requireField(*this, myScrollRect, "myScrollRect")) return;
    const long long next = static_cast<long long>(storedCompletedLevels(world())) + 1;
    myScrollRect->setNormalizedPosition({0.0f, verticalPositionFor(chapter, next)});
}

} // namespace cd
