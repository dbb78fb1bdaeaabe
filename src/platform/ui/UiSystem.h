#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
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
// Canvas size: the 1080 x 1920 reference always fits inside the viewport, so nothing is
// cut off. On a 9:16 viewport (the game letterboxes to it) the canvas is exactly the
// reference; a taller viewport gives a taller canvas (1080 wide), a wider one a wider
// canvas (1920 high). The canvas maps onto the viewport with one scale for both axes.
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

    // Width over height of the game's viewport (9/16 until told otherwise).
    void setViewportAspect(float widthOverHeight);
    Vec2 canvasSize() const { return canvasSize_; }
    Vec2 viewportToCanvas(Vec2 viewportPoint) const { return viewportPoint * canvasSize_; }
    Vec2 canvasToViewport(Vec2 canvasPoint) const { return canvasPoint / canvasSize_; }

    // Replaces `out` with this frame's interface: screen canvases in canvas units, world
    // canvases each in its own units with where it stands.
    void buildDrawList(UiDrawList& out);
    UiHit hitTest(Vec2 viewportPoint);
    // The object of the topmost screen canvas that covers the rest (Canvas::coversBelow),
    // or null: while there is one, only what lies under it answers the back key.
    const GameObject* coveringCanvas();
    // Where an object's rectangle is on its canvas now (scroll views included).
    CanvasRect rectOf(const GameObject& object) const;
    static CanvasRect rectOnCanvas(const GameObject& object, Vec2 canvasSize);

    // Canvases announce themselves when enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

private:
    std::vector<Canvas*> orderedCanvases();

    void takeFonts(const FontLibrary& fonts) const;

    World& world_;
    mutable const FontLibrary* fonts_ = nullptr;
    Vec2 canvasSize_ = referenceSize;
    std::vector<Ref<Canvas>> canvases_;
};

} // namespace cd
