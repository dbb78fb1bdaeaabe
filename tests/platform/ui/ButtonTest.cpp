/*
 * Loads small JSON scenes and checks how a Button turns touches into calls on other objects. A
 * binding names a target, an operation and perhaps an argument; a receiver component on the target
 * records each call as text, and the tests compare that record. Further tests cover press and
 * release rules, disabled buttons, pressed and disabled looks read from the draw list, and
 * bindings in a copied object. Broken bindings must already fail while the scene loads, with a
 * message that locates them.
 */
#include "platform/ui/UiFixture.h"

#include "platform/input/TapGesture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cd::uitest {
namespace {

// A 300 x 150 button at (390, 585)-(690, 735), over a larger button "Under"; a plain
// object "Target" to pass as an argument.
std::string buttonScene(const std::string& onClick, const std::string& extra = "")
{
    // onClick is pasted in as raw JSON, and extra follows it inside the same component, so a
    // non-empty extra must start with a comma. Offsets count upwards from the canvas centre (540,
    // 960): 300 up puts both buttons' centres at (540, 660), so Play spans 390 to 690 and Under
    // 240 to 840 across. Play comes later in the list and therefore lies on top.
    return R"({"objects": [
        {"name": "Manager", "components": [{"type": "UiTestReceiver"}, {"type": "TapGesture"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Target"},
            {"name": "Under", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [600, 400]},
                {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Manager", "operation": "Say", "argument": "under"}]}]},
            {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [300, 150]},
                {"type": "Image", "color": "#FFFFFF"}, {"type": "Button", "onClick": )" +
           onClick + extra + R"(}],
             "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Play", "fontSize": 60, "color": "#FFFFFF"}]}]}]}]})";
}

// One binding and the calls the receiver should have recorded after a single tap.
struct ClickCase {
    const char* what;
    const char* onClick;
    std::vector<std::string> calls;
};

class ClickCaseTest : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickCaseTest, AClickReachesTheBoundOperationWithItsArgument)
{
    const ClickCase& c = GetParam();
    load(buttonScene(c.onClick));
    tap(at("Canvas/Play"));
    // Comparing the whole record also shows that the click did not pass through: Under would have
    // added "Say under".
    EXPECT_EQ(calls(), c.calls) << c.what;
}

// Arguments keep their JSON kind, except that a whole number is accepted where an operation takes
// a number: 2 is recorded as 2.000000. Pick is given a path but records the name of the object it
// resolved to. With several bindings, the order in the list is the order of the calls.
INSTANTIATE_TEST_SUITE_P(
    Bindings, ClickCaseTest,
    ::testing::Values(
        ClickCase{"no argument", R"([{"target": "Manager", "operation": "Ping"}])", {"Ping"}},
        ClickCase{"whole number", R"([{"target": "Manager", "operation": "Take", "argument": 3}])", {"Take 3"}},
        ClickCase{"number", R"([{"target": "Manager", "operation": "Scale", "argument": 0.5}])", {"Scale 0.500000"}},
        ClickCase{"whole number to a number", R"([{"target": "Manager", "operation": "Scale", "argument": 2}])", {"Scale 2.000000"}},
        ClickCase{"text", R"([{"target": "Manager", "operation": "Say", "argument": "hi"}])", {"Say hi"}},
        ClickCase{"object path", R"([{"target": "Manager", "operation": "Pick", "argument": "Canvas/Target"}])", {"Pick Target"}},
        ClickCase{"several, in order", R"([{"target": "Manager", "operation": "Take", "argument": 1}, {"target": "Manager", "operation": "Ping"}])",
                  {"Take 1", "Ping"}}));

TEST_F(UiTest, AClickFiresOnlyOnALiftOverTheButtonAfterAPressOnIt)
{
    load(buttonScene(R"([{"target": "Manager", "operation": "Ping"}])"));
    const Vec2 on = at("Canvas/Play");
    // Under ends at y = 860, so this point lies below both buttons and a lift here can click
    // neither.
    const Vec2 off = canvasToViewport({540, 1500});
    const struct {
        const char* what;
        std::vector<std::pair<char, Vec2>> steps; // d down, m move, u up, c cancel
        bool clicks;
    } cases[] = {
        {"press and lift on it", {{'d', on}, {'u', on}}, true},
        {"lift outside", {{'d', on}, {'m', off}, {'u', off}}, false},
        {"slide out and back before lifting", {{'d', on}, {'m', off}, {'m', on}, {'u', on}}, true},
        {"press outside, lift on it", {{'d', off}, {'m', on}, {'u', on}}, false},
        {"cancelled", {{'d', on}, {'c', on}}, false},
    };
    for (const auto& c : cases) {
        // The scene is loaded once for all cases, so the record has to be emptied before each.
        calls().clear();
        for (const auto& [kind, p] : c.steps) {
            if (kind == 'd') input.touchDown(p);
            if (kind == 'm') input.touchMove(p);
            if (kind == 'u') input.touchUp(p);
            if (kind == 'c') input.touchCancel();
            // A frame after every step lets the UI handle each touch event separately instead of
            // seeing only the last one.
            frame();
        }
        EXPECT_EQ(calls(), c.clicks ? std::vector<std::string>{"Ping"} : std::vector<std::string>{}) << c.what;
    }
}

TEST_F(UiTest, ADisabledButtonIgnoresClicksButKeepsThemFromWhatIsBehind)
{
    load(buttonScene(R"([{"target": "Manager", "operation": "Ping"}])", R"(, "interactable": false)"));
    int taps = 0;
    // Counts the taps that get past the UI. A tap on Play must not be counted, even while the
    // button is disabled.
    component<TapGesture>("Manager").addListener([&](Vec2) { ++taps; });
    tap(at("Canvas/Play"));
    EXPECT_TRUE(calls().empty()); // neither Play nor Under below it
    EXPECT_EQ(taps, 0);

    component<Button>("Canvas/Play").interactable = true; // game code enables it
    // The same tap at the same place now clicks, with no reload in between.
    tap(at("Canvas/Play"));
    EXPECT_EQ(calls(), std::vector<std::string>{"Ping"});
}

TEST_F(UiTest, PressedAndDisabledLooksTintTheWholeButton)
{
    load(buttonScene(R"([{"target": "Manager", "operation": "Ping"}])"));
    // The looks are set here in code so that the expected numbers do not depend on the defaults.
    auto& button = component<Button>("Canvas/Play");
    button.pressedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    button.disabledColor = Color(0.4f, 0.4f, 0.4f, 0.5f);
    button.pressedScale = 0.9f;
    // Under draws first (4 vertices), then Play's image (4), then its label.
    auto look = [&] {
        UiDrawList list;
        ui.buildDrawList(list);
        // Vertex 4 is the first of Play's image and the last vertex belongs to its label, so the
        // two colours show whether the tint reaches the children. The box covers the four image
        // vertices only.
        return std::make_tuple(list.vertices[4].color, list.vertices.back().color, bounds(list, 4, 4));
    };

    auto [normalImage, normalLabel, normalBox] = look();
    // Image and label are both white, so a tint multiplied into them shows up below as exactly the
    // tint colour.
    EXPECT_EQ(normalImage, Color(1, 1, 1, 1));
    EXPECT_EQ(normalLabel, Color(1, 1, 1, 1));
    expectRect(normalBox, {390, 585, 300, 150}, "normal");

    input.touchDown(at("Canvas/Play"));
    frame();
    auto [pressedImage, pressedLabel, pressedBox] = look();
    EXPECT_EQ(pressedImage, Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(pressedLabel, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Scaled by 0.9 about its centre (540, 660): 300 x 150 becomes 270 x 135, and the corner moves
    // from (390, 585) to (405, 592.5).
    expectRect(pressedBox, {405, 592.5f, 270, 135}, "pressed");
    input.touchUp(at("Canvas/Play"));
    // Lets the button leave its pressed state, so the next look is not a mix of pressed and
    // disabled.
    frame();

    button.interactable = false;
    // No frame runs after the flag changes, so the disabled look has to show as soon as the next
    // draw list is built.
    auto [disabledImage, disabledLabel, disabledBox] = look();
    EXPECT_EQ(disabledImage, Color(0.4f, 0.4f, 0.4f, 0.5f));
    EXPECT_EQ(disabledLabel, Color(0.4f, 0.4f, 0.4f, 0.5f));
    expectRect(disabledBox, {390, 585, 300, 150}, "disabled");
}

TEST_F(UiTest, ACopiedButtonCallsIntoItsOwnCopy)
{
    // The binding's target and argument both lie within Card itself, so a copy that kept the
    // original references would call into the wrong counter.
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/Card/Counter", "operation": "Pick", "argument": "Canvas/Card"}]}],
         "children": [{"name": "Counter", "components": [{"type": "UiTestReceiver"}]}]}]}]})");
    GameObject& card = object("Canvas/Card");
    GameObject& copy = world.instantiate(card, &object("Canvas"));
    // Renamed after the copy was made. Recording "Pick Copy" shows that the argument refers to the
    // new object, whose name is read when the click happens.
    copy.setName("Copy");
    // Clicks directly without touch input, so the position of the two overlapping cards does not
    // matter.
    copy.getComponent<Button>()->click();
    EXPECT_EQ(copy.findChild("Counter")->getComponent<Receiver>()->calls, std::vector<std::string>{"Pick Copy"});
    EXPECT_TRUE(card.findChild("Counter")->getComponent<Receiver>()->calls.empty());
}

// A faulty binding and a part of the message it should produce.
struct BrokenBinding {
    const char* what;
    const char* onClick;
    const char* message;
};

class BrokenBindingTest : public UiTest, public ::testing::WithParamInterface<BrokenBinding> {};

TEST_P(BrokenBindingTest, FailsTheLoadNamingTheButtonAndTheBinding)
{
    const BrokenBinding& c = GetParam();
    // The load is expected to fail; the returned text is the error it gave.
    const std::string error = loadError(buttonScene(c.onClick));
    // The path runs from scene file to object, component, field and list item, with items counted
    // from 0. It is checked apart from the message so that a failure shows which half is wrong.
    EXPECT_NE(error.find("scenes/Test.json: object \"Canvas/Play\": component \"Button\": field \"onClick\": item 0: "), std::string::npos)
        << c.what << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
}

// The first message stops in the middle of the list of known operations, so operations listed
// after Take do not affect the test. Where kinds clash, the message must give both the kind
// expected and the kind found.
INSTANTIATE_TEST_SUITE_P(
    Bindings, BrokenBindingTest,
    ::testing::Values(
        BrokenBinding{"unknown operation", R"([{"target": "Manager", "operation": "Pnig"}])",
                      "no component of \"Manager\" has an operation \"Pnig\" (it has UiTestReceiver.Ping, UiTestReceiver.Take"},
        BrokenBinding{"operation of another object", R"([{"target": "Canvas/Target", "operation": "Ping"}])",
                      "no component of \"Canvas/Target\" has an operation \"Ping\" (it has no operations)"},
        BrokenBinding{"argument of the wrong kind", R"([{"target": "Manager", "operation": "Take", "argument": "three"}])",
                      "operation \"Take\" of \"Manager\" takes a whole number, got text"},
        BrokenBinding{"argument missing", R"([{"target": "Manager", "operation": "Take"}])",
                      "operation \"Take\" of \"Manager\" takes a whole number, but the binding gives no \"argument\""},
        BrokenBinding{"argument where none is taken", R"([{"target": "Manager", "operation": "Ping", "argument": 1}])",
                      "operation \"Ping\" of \"Manager\" takes no argument, got a whole number"},
        BrokenBinding{"no such target", R"([{"target": "Nowhere", "operation": "Ping"}])", "\"target\": no object \"Nowhere\" in the scene"},
        BrokenBinding{"no such object argument", R"([{"target": "Manager", "operation": "Pick", "argument": "Canvas/Nobody"}])",
                      "\"argument\": no object \"Canvas/Nobody\" in the scene"},
        BrokenBinding{"target missing", R"([{"operation": "Ping"}])", "a binding needs \"target\""},
        BrokenBinding{"misspelt key", R"([{"target": "Manager", "operation": "Ping", "arg": 1}])", "unknown key \"arg\""}));

} // namespace
} // namespace cd::uitest
