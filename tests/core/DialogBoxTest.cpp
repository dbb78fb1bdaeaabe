/*
 * Checks how a dialog message is typed into its label, one character per frame. openLevel builds a
 * dialog with a label child, loads it and runs one frame, so a test starts with the first
 * character already shown, and a further game.step() adds the next. The last test builds its own
 * scene without a label and reads the log instead.
 */
#include "core/DialogBox.h"

#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

namespace cd::test {
namespace {

class DialogBoxTest : public ::testing::Test {
protected:
    // The message as authored in the label; the typing starts in the first frame.
    void openLevel(const std::string& message)
    {
        // The message is pasted into the JSON unescaped, so it must hold no quote or backslash.
        game.addScene("Level001", R"({"objects": [{"name": "DialogBox", "components": [{"type": "DialogBox", "messageText": "DialogBox/Message"}],
            "children": [{"name": "Message", "components": [{"type": "Text", "text": ")" +
                                      message + R"("}]}]}]})");
        ASSERT_EQ(game.load("Level001"), "");
        game.step();
    }
    std::string shown() const { return game.component<Text>("DialogBox/Message").text; }

    GameHarness game;
};

TEST_F(DialogBoxTest, TypesOneCharacterPerFrameFromTheStartStep)
{
    const std::string message = "Throw your axes and clear the arena now!";
    ASSERT_EQ(message.size(), 40u);
    openLevel(message);
    EXPECT_EQ(game.component<DialogBox>("DialogBox").Message, message);
    // One character is out after openLevel, so pass 0 expects "T", and the 39 steps of the loop
    // bring all 40.
    for (std::size_t frame = 0; frame < 39; ++frame) {
        EXPECT_EQ(shown(), message.substr(0, frame + 1)) << "frame " << frame;
        game.step();
    }
    EXPECT_EQ(shown(), message); // 39 frames after the start step
    game.step(5);
    EXPECT_EQ(shown(), message);
}

TEST_F(DialogBoxTest, KeepsTypingWhileTheGameIsPaused)
{
    openLevel("Paused");
    game.world->time().setTimeScale(0.0f);
    // One character from the start step plus two frames at time scale 0 make "Pau".
    game.step(2);
    EXPECT_EQ(shown(), "Pau");
}

TEST_F(DialogBoxTest, TypesWholeCharactersSoTheLabelIsNeverBrokenText)
{
    // Two-, three- and four-byte characters.
    const std::string message = "Süß 日本 😀!";
    openLevel(message);
    // Decoding gives 9 characters for 18 bytes; going byte by byte would cut characters such as ü
    // in half.
    const std::u32string characters = utf8::decode(message);
    std::string typed;
    for (std::size_t frame = 0; frame < characters.size(); ++frame) {
        typed += utf8::encode(characters[frame]);
        EXPECT_EQ(shown(), typed) << "frame " << frame;
        game.step();
    }
    EXPECT_EQ(shown(), message);
}

TEST_F(DialogBoxTest, AnEmptyMessageLeavesTheLabelEmpty)
{
    openLevel("");
    game.step(3);
    EXPECT_EQ(shown(), "");
}

TEST_F(DialogBoxTest, HidingTheDialogStopsTheTyping)
{
    openLevel("Stop here");
    // One character from openLevel plus 3 steps make "Stop"; the 10 frames after the hiding must
    // add nothing.
    game.step(3);
    game.object("DialogBox").setActive(false);
    game.step(10);
    EXPECT_EQ(shown(), "Stop");
}

TEST(DialogBox, ADialogWithoutItsLabelIsLogged)
{
    GameHarness game;
    game.addScene("Level001", R"({"objects": [{"name": "DialogBox", "components": [{"type": "DialogBox"}]}]})");
    ASSERT_EQ(game.load("Level001"), "");
    game.step(2);
    EXPECT_TRUE(game.log.contains("DialogBox on \"DialogBox\": \"messageText\" is not set"));
}

} // namespace
} // namespace cd::test
