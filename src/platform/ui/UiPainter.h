#pragma once

#include "platform/ui/DrawList.h"
#include "platform/ui/RectTransform.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace cd {

class FontLibrary;

// Appends triangles to a draw list, merging runs of the same texture and clip into one
// command (all of the interface is in the font library's atlas, so in practice a command
// per clip rectangle), and multiplying every colour by the current tint (a pressed or disabled
// button's look reaches its whole subtree that way).
class UiPainter {
public:
    UiPainter(UiGeometry& list, const FontLibrary& fonts) : list_(list), fonts_(fonts) {}

    const FontLibrary& fonts() const { return fonts_; }
    void setClip(std::optional<CanvasRect> clip) { clip_ = clip; }
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    // What comes next starts a command of its own (a world canvas's first triangles).
    void breakCommand() { breakCommand_ = true; }

    // A convex polygon (any winding) in one colour.
    void convex(const std::vector<Vec2>& points, Color color);
    // An axis-aligned quad from `min` to `max` showing uvMin..uvMax of the texture.
    void quad(const ImageData* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);

    std::size_t vertexCount() const { return list_.vertices.size(); }
    // Scales the vertices added since `from` about `center` (a pressed button shrinking).
    void scaleSince(std::size_t from, Vec2 center, float scale);
    // Turns the vertices from `from` on about `center`, counter-clockwise on screen.
    void rotateSince(std::size_t from, Vec2 center, float degrees);

private:
    void addIndices(const ImageData* texture, std::initializer_list<std::uint32_t> local, std::uint32_t base);
    void beginTriangles(const ImageData* texture);

    UiGeometry& list_;
    const FontLibrary& fonts_;
    std::optional<CanvasRect> clip_;
    Color tint_{1.0f};
    bool breakCommand_ = false;
};

// Polygons for image shapes: convex, clockwise on screen (y down).
namespace shapes {
// A rectangle, its corners rounded by `radius` (clamped to half the shorter side).
std::vector<Vec2> roundedRect(const CanvasRect& rect, float radius);
// Keeps the part of a convex polygon where dot(normal, p) >= offset.
std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& polygon, Vec2 normal, float offset);
// The part of a convex polygon swept from `startDegrees` (clockwise from straight up)
// through `sweepDegrees` (negative: counter-clockwise) around `center`, as convex pieces.
std::vector<std::vector<Vec2>> sector(const std::vector<Vec2>& polygon, Vec2 center, float startDegrees, float sweepDegrees);
float area(const std::vector<Vec2>& polygon);
} // namespace shapes

} // namespace cd
