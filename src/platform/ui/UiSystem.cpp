#include "platform/ui/UiSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <typeinfo>
#include <unordered_map>

namespace cd {

namespace {

// What an object inherits from the objects above it while the canvas is walked.
struct Frame {
    CanvasRect rect;
    CanvasRect safe;                    // where the children hang: the screen's safe area under backgrounds, else rect
    std::optional<CanvasRect> clip;     // masks above this object
    const ScrollRect* scroll = nullptr; // the nearest scroll view around it
    CanvasRect scrollViewport;          // that scroll view's viewport, once known
};

bool active(const Component& c) { return c.isActiveAndEnabled(); }

// The interface components of one object, sorted out in one pass.
struct Parts {
    const RectTransform* rect = nullptr;
    const ScrollRect* scroll = nullptr;
    Button* button = nullptr;
    UiControl* control = nullptr; // the first active control
    TouchControl* touch = nullptr;
    bool canvas = false;
    bool mask = false;
    bool maskShowsGraphic = true;
    bool graphics = false;
    bool catches = false; // something here catches presses over its own rectangle
};

// Whether a component is an interface part, decided once per class: the walks of the
// interface ask it of every component under every canvas, for each draw and each press.
UiPart* asUiPart(Component& c)
{
    thread_local std::unordered_map<const std::type_info*, bool> isPart;
    auto [it, added] = isPart.try_emplace(&typeid(c), false);
    if (added) it->second = dynamic_cast<UiPart*>(&c) != nullptr;
    return it->second ? static_cast<UiPart*>(&c) : nullptr;
}

Parts classify(const GameObject& o)
{
    Parts p;
    for (const auto& c : o.components()) {
        if (c->isBeingRemoved()) continue;
        auto* part = asUiPart(*c);
        if (!part) continue;
        const bool on = part->isActiveAndEnabled();
        switch (part->uiRole()) {
        case UiPart::Role::Layout:
            if (!p.rect) p.rect = static_cast<RectTransform*>(part);
            break;
        case UiPart::Role::Canvas: p.canvas = true; break;
        case UiPart::Role::Mask:
            if (on && !p.mask) {
                p.mask = true;
                p.maskShowsGraphic = static_cast<Mask*>(part)->showMaskGraphic;
            }
            break;
        case UiPart::Role::Graphic:
            if (on) {
                p.graphics = true;
                p.catches = p.catches || static_cast<Graphic*>(part)->catchesPointer();
            }
            break;
        case UiPart::Role::Button:
        case UiPart::Role::ScrollView:
        case UiPart::Role::Control: {
            if (!on) break;
            auto* control = static_cast<UiControl*>(part);
            if (!p.control) p.control = control;
            if (part->uiRole() == UiPart::Role::Button && !p.button) p.button = static_cast<Button*>(part);
            if (part->uiRole() == UiPart::Role::ScrollView && !p.scroll) p.scroll = static_cast<ScrollRect*>(part);
            p.catches = p.catches || control->catchesOwnRect();
            break;
        }
        case UiPart::Role::Touch:
            if (on && !p.touch) {
                p.touch = static_cast<TouchControl*>(part);
                p.catches = true;
            }
            break;
        }
    }
    return p;
}

// The whole canvas, with `safe` as the area its children hang on.
Frame canvasFrame(Vec2 canvasSize, const CanvasRect& safe)
{
    return Frame{{0.0f, 0.0f, canvasSize.x, canvasSize.y}, safe, std::nullopt, nullptr, {}};
}

// A background: stretched over all of its parent, or more. It runs to the parent's
// edges, and its children still hang on the parent's safe area.
bool coversParent(const RectTransform& r)
{
    return r.anchorMin == Vec2(0.0f) && r.anchorMax == Vec2(1.0f) && r.sizeDelta.x >= 0.0f && r.sizeDelta.y >= 0.0f;
}

// The frame of an object inside its parent's frame `parent`.
Frame childFrame(const Parts& parts, const Frame& parent)
{
    Frame f = parent;
    if (parts.rect) {
        const bool background = coversParent(*parts.rect);
        f.rect = parts.rect->placeIn(background || !parts.rect->useSafeArea ? parent.rect : parent.safe);
        const bool scrolled = parent.scroll && parent.scroll->content.get() == parts.rect;
        if (scrolled) f.rect = parent.scroll->scrolled(f.rect, parent.scrollViewport);
        if (!background || scrolled) f.safe = f.rect; // a list's rows move with it
    }
    if (parts.scroll) {
        f.scroll = parts.scroll;
        f.scrollViewport = f.rect; // until a viewport below says otherwise
    }
    if (parts.rect && f.scroll && f.scroll->viewport.get() == parts.rect) f.scrollViewport = f.rect;
    return f;
}

// A canvas covers the whole canvas, whatever its own RectTransform says.
Frame rootFrame(const Parts& parts, Vec2 canvasSize, const CanvasRect& safe)
{
    const Frame whole = canvasFrame(canvasSize, safe);
    Frame f = childFrame(parts, whole);
    f.rect = whole.rect;
    f.safe = whole.safe;
    if (f.scroll) f.scrollViewport = f.rect;
    return f;
}

// The frame the children of an object start from: its mask clips them.
Frame frameForChildren(const Parts& parts, const Frame& f)
{
    Frame base = f;
    if (parts.mask) base.clip = f.clip ? CanvasRect::intersect(*f.clip, f.rect) : f.rect;
    return base;
}

template <class Enter, class Leave>
void walk(GameObject& o, const Parts& parts, const Frame& f, Enter& enter, Leave& leave)
{
    enter(o, parts, f);
    const Frame base = frameForChildren(parts, f);
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& child = o.child(i);
        if (!child.activeInHierarchy()) continue;
        const Parts childParts = classify(child);
        walk(child, childParts, childFrame(childParts, base), enter, leave);
    }
    leave(o, parts, f);
}

// A world canvas is as large as its own rectangle says; a screen canvas covers the screen.
const Canvas* worldCanvasAt(const GameObject& root)
{
    for (const Canvas* c : root.getComponents<Canvas>())
        if (c->inWorld()) return c;
    return nullptr;
}

Vec2 rootSize(const GameObject& root, const Parts& parts, Vec2 screenCanvas)
{
    if (!worldCanvasAt(root)) return screenCanvas;
    return parts.rect ? glm::max(parts.rect->sizeDelta, Vec2(0.0f)) : RectTransform{}.sizeDelta;
}

// The frame a canvas starts from: a screen canvas with the screen's safe area, a world
// canvas all safe.
Frame canvasRootFrame(const GameObject& root, const Parts& parts, const CanvasLayout& screen)
{
    if (!worldCanvasAt(root)) return rootFrame(parts, screen.size, screen.safe);
    const Vec2 size = rootSize(root, parts, screen.size);
    return rootFrame(parts, size, {0.0f, 0.0f, size.x, size.y});
}

template <class Enter, class Leave>
void walkCanvas(GameObject& root, const CanvasLayout& screen, Enter& enter, Leave& leave)
{
    const Parts parts = classify(root);
    walk(root, parts, canvasRootFrame(root, parts, screen), enter, leave);
}

bool isViewportOf(const GameObject& o, const Frame& f)
{
    if (!f.scroll) return false;
    if (const RectTransform* v = f.scroll->viewport.get()) return &v->gameObject() == &o;
    return &f.scroll->gameObject() == &o;
}

std::vector<std::size_t> hierarchyPath(const GameObject& o)
{
    std::vector<std::size_t> path;
    for (const GameObject* at = &o; at; at = at->parent()) {
        std::size_t index = 0;
        if (const GameObject* p = at->parent()) {
            while (index < p->childCount() && &p->child(index) != at) ++index;
        } else if (World* w = at->world()) {
            while (index < w->rootCount() && &w->root(index) != at) ++index;
        }
        path.push_back(index);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// The outermost object with a canvas above (or at) `o`.
const GameObject* canvasRootOf(const GameObject& o)
{
    const GameObject* root = nullptr;
    for (const GameObject* at = &o; at; at = at->parent())
        if (at->getComponent<Canvas>()) root = at;
    return root;
}

// Paints one canvas. A world canvas's root leaves its own scale and turn to the world.
void paintCanvas(GameObject& root, const CanvasLayout& screen, UiPainter& painter, bool rootTransformCounts)
{
    struct Pushed {
        const GameObject* object;
        Color previousTint;
        std::size_t firstVertex;
        float scale;
        float degrees; // turn about the centre, counter-clockwise on screen
        Vec2 center;
    };
    std::vector<Pushed> pushed;
    auto enter = [&](GameObject& o, const Parts& parts, const Frame& f) {
        painter.setClip(f.clip);
        // A panel's own scale (an animated pop-in) and a pressed button's shrink both
        // scale everything the object and its children draw about its centre; its own
        // turn about z (a spinning sunburst) turns all of that. A world canvas's own
        // transform places it in the world instead.
        const bool ownTransform = rootTransformCounts || &o != &root;
        const float scale = (ownTransform ? o.transform().localScale().x : 1.0f) * (parts.button ? parts.button->currentScale() : 1.0f);
        const float degrees = ownTransform ? toEulerDegrees(o.transform().localRotation()).z : 0.0f;
        if (parts.button || scale != 1.0f || degrees != 0.0f)
            pushed.push_back({&o, painter.tint(), painter.vertexCount(), scale, degrees, f.rect.center()});
        if (parts.button) painter.setTint(painter.tint() * parts.button->currentTint());
        if (!parts.graphics || (parts.mask && !parts.maskShowsGraphic)) return;
        // Far outside its mask (a list's off-screen rows): nothing of it would show. The
        // margin leaves room for text running past its rectangle, outlines and shadows.
        if (f.clip) {
            const Vec2 grow = f.rect.size() * 0.5f + Vec2(64.0f);
            const CanvasRect reach{f.rect.x - grow.x, f.rect.y - grow.y, f.rect.width + 2 * grow.x, f.rect.height + 2 * grow.y};
            const CanvasRect seen = CanvasRect::intersect(reach, *f.clip);
            if (seen.width <= 0.0f || seen.height <= 0.0f) return;
        }
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && active(*g)) g->paint(painter, f.rect);
        }
    };
    auto leave = [&](GameObject& o, const Parts&, const Frame&) {
        if (pushed.empty() || pushed.back().object != &o) return;
        const Pushed p = pushed.back();
        pushed.pop_back();
        if (p.scale != 1.0f) painter.scaleSince(p.firstVertex, p.center, p.scale);
        if (p.degrees != 0.0f) painter.rotateSince(p.firstVertex, p.center, p.degrees);
        painter.setTint(p.previousTint);
    };
    walkCanvas(root, screen, enter, leave);
}

} // namespace

UiSystem::UiSystem(World& world) : world_(world)
{
    world_.provide<UiSystem>(this);
    world_.forEachObject([this](GameObject& o) {
        for (Canvas* c : o.getComponents<Canvas>())
            if (active(*c)) addCanvas(*c);
    });
}

UiSystem::UiSystem(World& world, const FontLibrary& fonts) : UiSystem(world) { takeFonts(fonts); }

const FontLibrary& UiSystem::fonts() const
{
    if (!fonts_) takeFonts(FontLibrary::shared());
    return *fonts_;
}

void UiSystem::takeFonts(const FontLibrary& fonts) const
{
    fonts_ = &fonts;
    for (const std::string& error : fonts.errors()) world_.log().error(error);
}

UiSystem::~UiSystem()
{
    if (world_.service<UiSystem>() == this) world_.provide<UiSystem>(nullptr);
}

CanvasLayout UiSystem::layoutFor(const ScreenShape& screen)
{
    const float reference = referenceSize.x / referenceSize.y;
    const float aspect = screen.width > 0 && screen.height > 0 ? screen.aspect() : reference;
    const Vec2 size = aspect < reference ? Vec2(referenceSize.x, referenceSize.x / aspect) : Vec2(referenceSize.y * aspect, referenceSize.y);
    const ScreenArea area = screen.safeArea();
    const Vec2 min = area.min * size, max = area.max * size;
    return {size, {min.x, min.y, max.x - min.x, max.y - min.y}};
}

CanvasLayout UiSystem::layout() const
{
    const ScreenShape* screen = world_.service<ScreenShape>();
    return layoutFor(screen ? *screen : ScreenShape{});
}

void UiSystem::addCanvas(Canvas& canvas)
{
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas)
{
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiSystem::orderedCanvases()
{
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<std::pair<std::pair<int, std::vector<std::size_t>>, Canvas*>> keyed;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        if (!active(*c)) continue;
        if (canvasRootOf(c->gameObject()) != &c->gameObject()) continue; // drawn as part of the outer canvas
        keyed.push_back({{c->sortingOrder, hierarchyPath(c->gameObject())}, c});
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> ordered;
    for (auto& k : keyed) ordered.push_back(k.second);
    const auto cover = std::find_if(ordered.rbegin(), ordered.rend(), [](const Canvas* c) { return c->coversBelow && !c->inWorld(); });
    if (cover != ordered.rend()) ordered.erase(ordered.begin(), std::prev(cover.base()));
    return ordered;
}

const GameObject* UiSystem::coveringCanvas()
{
    const std::vector<Canvas*> canvases = orderedCanvases();
    if (canvases.empty() || !canvases.front()->coversBelow) return nullptr;
    return &canvases.front()->gameObject();
}

void UiSystem::buildDrawList(UiDrawList& out)
{
    out.clear();
    const CanvasLayout screenLayout = layout();
    out.canvasWidth = screenLayout.size.x;
    out.canvasHeight = screenLayout.size.y;
    UiPainter screen(out, fonts());
    UiPainter world(out.world, fonts());
    for (Canvas* c : orderedCanvases()) {
        GameObject& root = c->gameObject();
        if (!c->inWorld()) {
            paintCanvas(root, screenLayout, screen, true);
            continue;
        }
        UiWorldCanvas placed;
        placed.firstCommand = std::uint32_t(out.world.commands.size());
        world.breakCommand();
        paintCanvas(root, screenLayout, world, false);
        placed.commandCount = std::uint32_t(out.world.commands.size()) - placed.firstCommand;
        if (placed.commandCount == 0) continue;
        const Parts parts = classify(root);
        const Vec2 size = rootSize(root, parts, screenLayout.size);
        const Vec2 pivot = parts.rect ? parts.rect->pivot : Vec2(0.5f);
        // Canvas units run right and down from the top left; the object's space runs
        // right and up from the pivot.
        Mat4 toLocal(1.0f);
        toLocal[1][1] = -1.0f;
        toLocal[3] = Vec4(-pivot.x * size.x, (1.0f - pivot.y) * size.y, 0.0f, 1.0f);
        placed.canvasToWorld = root.transform().localToWorldMatrix() * toLocal;
        placed.center = Vec3(placed.canvasToWorld * Vec4(size * 0.5f, 0.0f, 1.0f));
        out.worldCanvases.push_back(placed);
    }
}

UiHit UiSystem::hitTest(Vec2 viewportPoint)
{
    const CanvasLayout screenLayout = layout();
    const Vec2 point = viewportPoint * screenLayout.size;
    std::vector<GameObject*> candidates; // under the point, in draw order
    auto enter = [&](GameObject& o, const Parts& parts, const Frame& f) {
        if (f.clip && !f.clip->contains(point)) return; // masked away here
        if ((parts.catches || isViewportOf(o, f)) && f.rect.contains(point)) candidates.push_back(&o);
    };
    auto leave = [](GameObject&, const Parts&, const Frame&) {};
    UiHit hit;
    const std::vector<Canvas*> canvases = orderedCanvases();
    for (auto c = canvases.rbegin(); c != canvases.rend() && !hit.object; ++c) {
        if ((*c)->inWorld()) continue; // in the scene, under the game: never pressed
        candidates.clear();
        walkCanvas((*c)->gameObject(), screenLayout, enter, leave);
        if (!candidates.empty()) hit.object = candidates.back();
    }
    // The press goes to the nearest control at or above what was hit.
    for (GameObject* at = hit.object; at; at = at->parent()) {
        const Parts parts = classify(*at);
        if (parts.touch) {
            hit.touch = parts.touch;
            break;
        }
        if (parts.control) {
            hit.control = parts.control;
            break;
        }
        if (parts.canvas && at == canvasRootOf(*at)) break;
    }
    return hit;
}

CanvasRect UiSystem::rectOf(const GameObject& object) const { return rectOnCanvas(object, layout()); }

CanvasRect UiSystem::rectOnCanvas(const GameObject& object, const CanvasLayout& screen)
{
    const GameObject* root = canvasRootOf(object);
    std::vector<const GameObject*> chain;
    for (const GameObject* at = &object; at && at != root; at = at->parent()) chain.push_back(at);
    Parts parts = root ? classify(*root) : Parts{};
    Frame f = root ? canvasRootFrame(*root, parts, screen) : canvasFrame(screen.size, screen.safe);
    bool first = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Frame base = root || !first ? frameForChildren(parts, f) : f;
        parts = classify(**it);
        f = childFrame(parts, base);
        first = false;
    }
    return f.rect;
}

} // namespace cd
