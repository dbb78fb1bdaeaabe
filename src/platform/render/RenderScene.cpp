/*
 * Turns a world into flat lists for one frame and groups them into instanced batches, without
 * touching GL. gatherScene fills a SceneView with borrowed pointers and copied matrices;
 * buildDrawBatches and buildBillboards then sort those lists and write instance arrays plus
 * batches that name slices of them. Opaque and blended instances come first in the shared array
 * and shadow casters last. cullShadowCasters depends on that layout, so it has to run after
 * buildDrawBatches and before the instances are uploaded.
 */
#include "platform/render/RenderScene.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <tuple>

namespace cd {

void DrawBatches::clear()
{
    instances.clear();
    opaque.clear();
    blended.clear();
    seeThrough.clear();
    shadow.clear();
}

void BillboardBatches::clear()
{
    billboards.clear();
    batches.clear();
}

// cameraPose keeps its old value here, so it may be read only while hasCameraPose is true.
void SceneView::clear()
{
    camera = nullptr;
    hasCameraPose = false;
    light = nullptr;
    environment = nullptr;
    items.clear();
    particleSystems.clear();
}

namespace {

// Names keep the batch order the same from run to run; pointers break ties between
// materials that share a name (a replaced definition).
std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Tuples compare field by field and false sorts before true, so opaque items come first, then
// equal materials and meshes end up side by side. The callers have to filter out null materials
// beforehand, since the key dereferences the material.
auto batchKey(const DrawItem& item)
{
    return std::make_tuple(item.material->blend != BlendMode::Opaque, std::string_view(item.material->name), address(item.material),
                           address(item.mesh), !item.receiveShadows);
}

bool sameBatch(const DrawBatch& batch, const DrawItem& item)
{
    return batch.mesh == item.mesh && batch.material == item.material && batch.receiveShadows == item.receiveShadows;
}

// `order`: the drawable items sorted by batchKey, which puts the opaque ones first.
void addOpaqueBatches(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& order, Vec3 viewer, DrawBatches& out)
{
    std::vector<float> nearest; // per batch, by the instances' origins
    for (std::uint32_t index : order) {
        const DrawItem& item = items[index];
        if (item.material->blend != BlendMode::Opaque) break;
        // Comparing with the last batch alone is enough, because the sort has already made items
        // of one batch neighbours.
        if (out.opaque.empty() || !sameBatch(out.opaque.back(), item)) {
            // The batch starts at the present end of the instance array and its matrices follow at
            // once, which keeps its slice contiguous.
            out.opaque.push_back({item.mesh, item.material, item.receiveShadows, std::uint32_t(out.instances.size()), 0});
            nearest.push_back(1e30f);
        }
        out.instances.push_back(item.model);
        ++out.opaque.back().instanceCount;
        nearest.back() = std::min(nearest.back(), glm::distance(Vec3(item.model[3]), viewer));
    }
    std::vector<std::uint32_t> idx(out.opaque.size());
    std::iota(idx.begin(), idx.end(), 0u);
    // Only the batch records are reordered; their firstInstance still points at the right
    // matrices, which stay put. With nearest distances 12, 3 and 7 the order becomes batch 1,
    // batch 2, batch 0.
    std::stable_sort(idx.begin(), idx.end(), [&](std::uint32_t a, std::uint32_t b) { return nearest[a] < nearest[b]; });
    std::vector<DrawBatch> sorted;
    sorted.reserve(out.opaque.size());
    for (std::uint32_t i : idx) sorted.push_back(out.opaque[i]);
    out.opaque = std::move(sorted);
}

void addSeeThroughSteps(const std::vector<DrawItem>& items, const std::vector<std::uint32_t>& order, Vec3 viewer,
                        std::span<const Vec3> overlays, DrawBatches& out)
{
    struct Entry {
        float distance;
        bool overlay;
        std::uint32_t index; // into items, or into overlays
    };
    std::vector<Entry> entries;
    for (std::uint32_t index : order)
        if (items[index].material->blend != BlendMode::Opaque)
            entries.push_back({glm::distance(Vec3(items[index].model[3]), viewer), false, index});
    for (std::uint32_t i = 0; i < overlays.size(); ++i) entries.push_back({glm::distance(overlays[i], viewer), true, i});
    // Being stable, the sort keeps blended items before overlays at equal distance, because the
    // overlays were appended later.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
    for (const Entry& e : entries) {
        if (e.overlay) {
            out.seeThrough.push_back({true, e.index});
            continue;
        }
        const DrawItem& item = items[e.index];
        // If the last step is not an overlay, it pushed a blended batch, so blended.back() exists.
        // An overlay in between ends a batch: two equal items, a canvas and a third equal item
        // give three steps and two batches, with 2 and 1 instances.
        const bool extends = !out.seeThrough.empty() && !out.seeThrough.back().overlay && sameBatch(out.blended.back(), item);
        if (!extends) {
            out.seeThrough.push_back({false, std::uint32_t(out.blended.size())});
            out.blended.push_back({item.mesh, item.material, item.receiveShadows, std::uint32_t(out.instances.size()), 0});
        }
        out.instances.push_back(item.model);
        ++out.blended.back().instanceCount;
    }
}

} // namespace

void buildDrawBatches(const std::vector<DrawItem>& items, Vec3 viewer, DrawBatches& out, std::span<const Vec3> overlays)
{
    out.clear();
    std::vector<std::uint32_t> order;
    order.reserve(items.size());
    // Items without a mesh or material drop out here, so the sorting and batching below can
    // dereference both.
    for (std::uint32_t i = 0; i < items.size(); ++i)
        if (items[i].mesh && items[i].material) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return batchKey(items[a]) < batchKey(items[b]); });
    std::vector<std::uint32_t> seen;
    seen.reserve(order.size());
    std::copy_if(order.begin(), order.end(), std::back_inserter(seen), [&](std::uint32_t i) { return items[i].inView; });

    // An item adds at most one colour instance and one shadow instance, so twice the count avoids
    // any reallocation.
    out.instances.reserve(order.size() * 2);
    addOpaqueBatches(items, seen, viewer, out);
    addSeeThroughSteps(items, seen, viewer, overlays, out);

    // Shadow casters by mesh only, after the lit instances in the same buffer. Blended
    // materials cast no shadow.
    std::vector<std::uint32_t> casters;
    // This walks `order` rather than `seen`, so that an item behind the camera can still throw its
    // shadow into view.
    for (std::uint32_t index : order)
        if (items[index].castShadows && items[index].material->blend == BlendMode::Opaque) casters.push_back(index);
    std::stable_sort(casters.begin(), casters.end(), [&](std::uint32_t a, std::uint32_t b) { return address(items[a].mesh) < address(items[b].mesh); });
    for (std::uint32_t index : casters) {
        const DrawItem& item = items[index];
        if (out.shadow.empty() || out.shadow.back().mesh != item.mesh)
            out.shadow.push_back({item.mesh, nullptr, false, std::uint32_t(out.instances.size()), 0});
        out.instances.push_back(item.model);
        ++out.shadow.back().instanceCount;
    }
}

// Compacts the casters in place. The write position starts at the tail and cannot overtake the
// read position, so no unread matrix is overwritten. With batches of 3 and 2 from instance 10,
// losing one of the first and both of the second leaves one batch at 10 with 2 instances, and 12
// instances in all.
void cullShadowCasters(DrawBatches& batches, const std::vector<BoundingSphere>& casterBounds, const Frustum& lightView)
{
    if (batches.shadow.empty()) return;
    const std::uint32_t tail = batches.shadow.front().firstInstance;
    std::uint32_t kept = tail;
    std::size_t bound = 0;
    std::size_t keptBatches = 0;
    for (const DrawBatch& b : batches.shadow) {
        DrawBatch culled = b;
        culled.firstInstance = kept;
        // A caster without a matching bound is kept, so a short bounds list costs some drawing but
        // loses no shadow.
        for (std::uint32_t i = 0; i < b.instanceCount; ++i, ++bound)
            if (bound >= casterBounds.size() || lightView.intersects(casterBounds[bound]))
                batches.instances[kept++] = batches.instances[b.firstInstance + i];
        culled.instanceCount = kept - culled.firstInstance;
        if (culled.instanceCount > 0) batches.shadow[keptBatches++] = culled;
    }
    batches.shadow.resize(keptBatches);
    batches.instances.resize(kept);
}

void buildBillboards(const std::vector<const ParticleSystem*>& systems, Vec3 cameraPosition, BillboardBatches& out)
{
    out.clear();
    std::vector<const ParticleSystem*> sorted(systems);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ParticleSystem* a, const ParticleSystem* b) {
        return std::string_view(a->material.name()) < std::string_view(b->material.name());
    });
    for (const ParticleSystem* system : sorted) {
        const Material* material = &system->material.get();
        if (out.batches.empty() || out.batches.back().material != material)
            out.batches.push_back({material, std::uint32_t(out.billboards.size()), 0});
        const Mat4 toWorld = system->simulationSpace == SimulationSpace::Local ? system->transform().localToWorldMatrix() : Mat4(1.0f);
        for (const auto& p : system->particles()) {
            const Vec3 at = Vec3(toWorld * Vec4(p.position, 1.0f));
            out.billboards.push_back({Vec4(at, system->sizeOf(p)), system->colorOf(p) * material->baseColor});
        }
        // Measured from the batch's first billboard, so systems sharing a material add up: first
        // at 40 and 100 billboards in total gives a count of 60.
        out.batches.back().count = std::uint32_t(out.billboards.size()) - out.batches.back().first;
    }
    // Alpha blending needs far particles first; additive light adds up in any order.
    for (const BillboardBatch& b : out.batches) {
        if (b.material->blend == BlendMode::Additive) continue;
        auto first = out.billboards.begin() + b.first;
        // Sorts within one batch, across all the systems that share it; the batches themselves
        // stay in material name order.
        std::sort(first, first + b.count, [&](const Billboard& x, const Billboard& y) {
            return glm::distance(Vec3(x.positionSize), cameraPosition) > glm::distance(Vec3(y.positionSize), cameraPosition);
        });
    }
    std::erase_if(out.batches, [](const BillboardBatch& b) { return b.count == 0; });
}

void gatherScene(const World& world, SceneView& out)
{
    out.clear();
    out.camera = Camera::main(world);
    if (!out.camera) {
        if (GameObject* object = world.find("Main Camera")) {
            out.cameraPose = object->transform().localToWorldMatrix();
            out.hasCameraPose = true;
        }
    }
    world.forEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        for (const auto& component : object.components()) {
            if (!component->enabled() || component->isBeingRemoved()) continue;
            Component* c = component.get();
            if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
                if (!renderer->mesh) continue;
                // The material reference falls back to the default one, so the pointer is not
                // null. inView keeps its default of true until the renderer tests the item against
                // the camera.
                out.items.push_back({renderer->mesh.data, &renderer->material.get(), object.transform().localToWorldMatrix(),
                                     renderer->castShadows, renderer->receiveShadows});
            } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
                if (particles->particleCount() > 0) out.particleSystems.push_back(particles);
            } else if (auto* light = dynamic_cast<DirectionalLight*>(c)) {
                // The first enabled one in the world's visiting order wins; later ones are
                // ignored.
                if (!out.light) out.light = light;
            } else if (auto* environment = dynamic_cast<Environment*>(c)) {
                if (!out.environment) out.environment = environment;
            }
        }
    });
}

} // namespace cd
