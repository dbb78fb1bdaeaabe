#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ScreenShape.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace cd {

class World;
class GameObject;
class Canvas;
class FontLibrary;
class UiControl;
class TouchControl;

// The screen canvas: its size in canvas units and its safe area on it.
struct CanvasLayout {
    Vec2 size;
    CanvasRect safe;
};

// What is under a point of the screen, topmost first.
struct UiHit {
    GameObject* object = nullptr;   // the topmost thing there that catches presses; null: nothing
    UiControl* control = nullptr;   // the control that handles a press there (a button, a scroll view)
    TouchControl* touch = nullptr;  // or the touch control there
    // A press here belongs to the interface, not to the game behind it.
    bool blocksGame() const { return object && !touch; }
};

// Lays out every active canvas, builds what the renderer draws over the scene, and tells
// the input system what is under a point. One per world (world.service<UiSystem>()).
//
// Canvas size: the screen is the world's ScreenShape (a 9:16 one without it). The 1080 x
// 1920 reference scales by the side that is shorter for it and so always fits, and nothing
// is cut off: a 9:16 screen gives exactly the reference, a taller one a taller canvas
// (1080 wide; on phones the shorter side decides), a wider one a wider canvas (1920 high).
// The canvas maps onto the screen with one scale for both axes.
//
// Safe area: the screen's safe area on the canvas. Objects hang on their parent's safe
// area, which for a canvas is the screen's and for anything else its own rectangle; a
// background (stretched over all of its parent, or more) runs to its parent's edges and
// passes the safe area on to its children, so a full-screen panel's backdrop fills the
// screen while its buttons stay clear of a notch. A RectTransform with useSafeArea off
// hangs on the whole rectangle instead (labels placed over the 3D picture).
//
// Draw order is hierarchy order (a parent under its children, later siblings on top);
// hit testing runs the other way, so whatever is drawn on top takes the press. Objects
// inactive in the hierarchy neither draw nor catch presses. World canvases (see Canvas)
// go into the draw list's world part, in their own units, and are never hit.
class UiSystem {
public:
    static constexpr Vec2 referenceSize{1080.0f, 1920.0f};

    // With the game's fonts, baked when first asked for: a run that never draws (headless)
    // never bakes them.
    explicit UiSystem(World& world);
    UiSystem(World& world, const FontLibrary& fonts);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    World& world() const { return world_; }
    const FontLibrary& fonts() const;

    // The screen canvas of a shape, and of the world's shape now.
    static CanvasLayout layoutFor(const ScreenShape& screen);
    CanvasLayout layout() const;
    Vec2 canvasSize() const { return layout().size; }
    CanvasRect safeArea() const { return layout().safe; }
    Vec2 viewportToCanvas(Vec2 viewportPoint) const { return viewportPoint * canvasSize(); }
    Vec2 canvasToViewport(Vec2 canvasPoint) const { return canvasPoint / canvasSize(); }

    // Replaces `out` with this frame's interface: screen canvases in canvas units, world
    // canvases each in its own units with where it stands.
    void buildDrawList(UiDrawList& out);
    UiHit hitTest(Vec2 viewportPoint);
    // The object of the topmost screen canvas that covers the rest (Canvas::coversBelow),
    // or null: while there is one, only what lies under it answers the back key.
    const GameObject* coveringCanvas();
    // Where an object's rectangle is on its canvas now (scroll views included).
    CanvasRect rectOf(const GameObject& object) const;
    static CanvasRect rectOnCanvas(const GameObject& object, const CanvasLayout& screen);

    // Canvases announce themselves when enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    std::vector<Canvas*> orderedCanvases();

    void takeFonts(const FontLibrary& fonts) const;

    World& world_;
    mutable const FontLibrary* fonts_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
};

} // namespace cd
