/*
 * Feeds events into the input queue and checks what game code reads after whole frames: which back
 * binding answered, which fingers are down, and where the pointer is. Each test loads a scene,
 * queues events on the shared input object and calls frame() before looking, because events take
 * effect in the Input phase of a step.
 */
#include "TouchScene.h"

#include "platform/input/BackButtonBinding.h"

namespace cd::uitest {
namespace {

const char* backScene = R"({"objects": [
    {"name": "Manager", "components": [{"type": "UiTestReceiver"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hud", "components": [{"type": "BackButtonBinding", "onBack": [{"target": "Manager", "operation": "Say", "argument": "pause"}]}]},
        {"name": "PausePanel", "active": false, "components": [
            {"type": "BackButtonBinding", "onBack": [{"target": "Manager", "operation": "Say", "argument": "resume"}]}]}]}]})";

TEST_F(UiTest, TheBackKeyAnswersWithTheLastActiveBinding)
{
    load(backScene);
    input.pressBack();
    frame();
    object("Canvas/PausePanel").setActive(true);
    input.pressBack();
    frame();
    // With Hud's binding disabled and PausePanel inactive, the third press finds no binding to
    // answer it, so the list stays at two entries.
    object("Canvas/Hud").getComponent<BackButtonBinding>()->setEnabled(false);
    object("Canvas/PausePanel").setActive(false);
    input.pressBack();
    frame();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say pause", "Say resume"}));
}

TEST_F(UiTest, EventsPushedByALaterInputHookAreHandledInThatSameFrame)
{
    load(touchScene);
    // The window layer's hook, added after the input system's own.
    bool pushNow = false;
    world.addHook(FramePhase::Input, [&](float) {
        if (pushNow) input.touchDown(spot::open, 4);
    });
    // The touch is pushed in this one frame only, so wentDown must hold here and drop in the next
    // frame.
    pushNow = true;
    frame();
    pushNow = false;
    EXPECT_TRUE(input.isDown(4));
    EXPECT_TRUE(input.wentDown(4));
    frame();
    EXPECT_FALSE(input.wentDown(4));

    // Between frames, events wait for the next Input phase.
    input.touchUp(spot::open, 4);
    EXPECT_TRUE(input.isDown(4));
    frame();
    EXPECT_FALSE(input.isDown(4));
    EXPECT_TRUE(input.wentUp(4));
}

TEST_F(UiTest, ThePointerPositionFollowsTheMouseEvenWithNoButtonHeld)
{
    load(touchScene);
    // A Move with no earlier Down updates the pointer position but must not make finger 0 count as
    // held.
    input.push(PointerEvent{PointerEvent::Type::Move, 0, {0.25f, 0.5f}});
    frame();
    EXPECT_EQ(input.pointerPosition(), Vec2(0.25f, 0.5f));
    EXPECT_FALSE(input.isDown(0));
    input.touchDown(spot::button, 0);
    frame();
    EXPECT_EQ(input.pointerPosition(), spot::button);
    EXPECT_TRUE(input.isOverUi(0));
    input.touchDown(spot::pad, 1);
    frame();
    EXPECT_FALSE(input.isOverUi(1));
    EXPECT_EQ(input.fingersDown(), 2u);
}

} // namespace
} // namespace cd::uitest
