#include "platform/ui/UiPainter.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cd {

namespace {

bool sameClip(const UiDrawCommand& c, const std::optional<CanvasRect>& clip)
{
    if (c.clipped != clip.has_value()) return false;
    if (!clip) return true;
    return c.clip.x == clip->x && c.clip.y == clip->y && c.clip.width == clip->width && c.clip.height == clip->height;
}

} // namespace

void UiPainter::beginTriangles(const ImageData* texture)
{
    if (!list_.commands.empty() && !breakCommand_) {
        const UiDrawCommand& last = list_.commands.back();
        if (last.texture == texture && sameClip(last, clip_)) return;
    }
    UiDrawCommand c;
    c.texture = texture;
    c.firstIndex = std::uint32_t(list_.indices.size());
    c.clipped = clip_.has_value();
    if (clip_) c.clip = clip_->clip();
    list_.commands.push_back(c);
    breakCommand_ = false;
}

void UiPainter::addIndices(const ImageData* texture, std::initializer_list<std::uint32_t> local, std::uint32_t base)
{
    beginTriangles(texture);
    const std::size_t at = list_.indices.size();
    list_.indices.resize(at + local.size());
    std::uint32_t* out = list_.indices.data() + at;
    for (std::uint32_t i : local) *out++ = base + i;
    list_.commands.back().indexCount += std::uint32_t(local.size());
}

void UiPainter::convex(const std::vector<Vec2>& points, Color color)
{
    if (points.size() < 3) return;
    const Color c = color * tint_;
    if (c.w <= 0.0f) return;
    // Plain shapes sample the atlas's solid patch, so that they batch with text.
    beginTriangles(&fonts_.atlas());
    const auto base = std::uint32_t(list_.vertices.size());
    const Vec2 uv = fonts_.solidUv();
    for (Vec2 p : points) list_.vertices.push_back({p, uv, c});
    UiDrawCommand& cmd = list_.commands.back();
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        list_.indices.insert(list_.indices.end(), {base, base + i, base + i + 1});
        cmd.indexCount += 3;
    }
}

void UiPainter::quad(const ImageData* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color)
{
    const Color c = color * tint_;
    if (c.w <= 0.0f || max.x <= min.x || max.y <= min.y) return;
    const auto base = std::uint32_t(list_.vertices.size());
    list_.vertices.insert(list_.vertices.end(), {UiVertex{min, uvMin, c}, UiVertex{{max.x, min.y}, {uvMax.x, uvMin.y}, c},
                                                 UiVertex{max, uvMax, c}, UiVertex{{min.x, max.y}, {uvMin.x, uvMax.y}, c}});
    addIndices(texture, {0, 1, 2, 0, 2, 3}, base);
}

void UiPainter::scaleSince(std::size_t from, Vec2 center, float scale)
{
    for (std::size_t i = from; i < list_.vertices.size(); ++i) {
        Vec2& p = list_.vertices[i].position;
        p = center + (p - center) * scale;
    }
}

void UiPainter::rotateSince(std::size_t from, Vec2 center, float degrees)
{
    // The canvas's y runs down, so counter-clockwise on screen lowers y for a point to the right.
    const float c = std::cos(glm::radians(degrees));
    const float s = std::sin(glm::radians(degrees));
    for (std::size_t i = from; i < list_.vertices.size(); ++i) {
        Vec2& p = list_.vertices[i].position;
        const Vec2 d = p - center;
        p = center + Vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
    }
}

namespace shapes {

namespace {

constexpr int maxCornerSegments = 24;

// Unit directions around a whole turn, clockwise on screen from straight up, in steps of
// a quarter turn / `segments`: shared by every rounded rectangle of that smoothness.
const std::vector<Vec2>& turn(int segments)
{
    static std::vector<Vec2> tables[maxCornerSegments + 1];
    std::vector<Vec2>& t = tables[segments];
    if (t.empty())
        for (int s = 0; s <= 4 * segments; ++s) {
            const float a = float(s) * (std::numbers::pi_v<float> * 0.5f) / float(segments);
            t.emplace_back(std::sin(a), -std::cos(a));
        }
    return t;
}

} // namespace

std::vector<Vec2> roundedRect(const CanvasRect& rect, float radius)
{
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    if (radius <= 0.0f) return {{rect.x, rect.y}, {rect.right(), rect.y}, {rect.right(), rect.bottom()}, {rect.x, rect.bottom()}};
    // Enough segments that a corner stays round at the sizes buttons have.
    const int segments = std::clamp(int(radius / 3.0f), 3, maxCornerSegments);
    const std::vector<Vec2>& directions = turn(segments);
    std::vector<Vec2> points;
    points.reserve(std::size_t(4 * (segments + 1)));
    const Vec2 centers[4] = {
        {rect.right() - radius, rect.y + radius},        // top right
        {rect.right() - radius, rect.bottom() - radius}, // bottom right
        {rect.x + radius, rect.bottom() - radius},       // bottom left
        {rect.x + radius, rect.y + radius},              // top left
    };
    // Clockwise on screen, starting at the top of the top right corner.
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= segments; ++s) points.push_back(centers[corner] + radius * directions[std::size_t(corner * segments + s)]);
    return points;
}

std::vector<Vec2> clipHalfPlane(const std::vector<Vec2>& polygon, Vec2 normal, float offset)
{
    std::vector<Vec2> out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        const float da = glm::dot(normal, a) - offset, db = glm::dot(normal, b) - offset;
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out.size() >= 3 ? out : std::vector<Vec2>{};
}

std::vector<std::vector<Vec2>> sector(const std::vector<Vec2>& polygon, Vec2 center, float startDegrees, float sweepDegrees)
{
    std::vector<std::vector<Vec2>> pieces;
    if (std::abs(sweepDegrees) >= 360.0f) {
        pieces.push_back(polygon);
        return pieces;
    }
    float from = sweepDegrees >= 0.0f ? startDegrees : startDegrees + sweepDegrees;
    const float to = from + std::abs(sweepDegrees);
    // Direction at an angle measured clockwise on screen from straight up.
    auto direction = [](float degrees) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return Vec2(std::sin(r), -std::cos(r));
    };
    // Wedges of at most 90 degrees are convex: two half-planes each.
    while (from < to - 1e-4f) {
        const float until = std::min(to, from + 90.0f);
        const Vec2 a = direction(from), b = direction(until);
        // Clockwise of a: the normal is a turned a quarter clockwise; counter-clockwise of b likewise.
        const Vec2 afterA{-a.y, a.x}, beforeB{b.y, -b.x};
        auto piece = clipHalfPlane(polygon, afterA, glm::dot(afterA, center));
        if (!piece.empty()) piece = clipHalfPlane(piece, beforeB, glm::dot(beforeB, center));
        if (!piece.empty()) pieces.push_back(std::move(piece));
        from = until;
    }
    return pieces;
}

float area(const std::vector<Vec2>& polygon)
{
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

} // namespace shapes

} // namespace cd
