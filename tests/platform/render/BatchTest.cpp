/*
 * Checks how draw items, canvases and particles are sorted into batches before anything is drawn.
 * Items go through buildDrawBatches, which fills lists of opaque, blended and shadow batches that
 * refer to slices of one shared array of instance matrices. The tests read positions back through
 * those slices, so they check both the grouping and that each batch still points at its own
 * instances. Shadow culling runs afterwards on the same result and rewrites its shadow part. The
 * last two cases start from loaded scenes, one to gather items and one to build particle
 * billboards.
 */
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"

#include "RenderFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace cd::rendertest {
namespace {

// Builds an item by hand, without a scene. Mesh and material are bare pointers, so whoever owns
// them must outlive the item and the batches made from it. The view flag keeps its default, which
// the tests rely on to mean visible.
DrawItem item(const char* mesh, const char* material, Vec3 at = Vec3(0.0f), bool casts = true, bool receives = true)
{
    DrawItem i;
    i.mesh = findMesh(mesh);
    i.material = MaterialLibrary::instance().find(material).get();
    i.model = glm::translate(Mat4(1.0f), at);
    i.castShadows = casts;
    i.receiveShadows = receives;
    return i;
}

// Sums over batches, so a test can show that no item was lost or doubled however the items were
// split.
std::uint32_t totalInstances(const std::vector<DrawBatch>& batches)
{
    std::uint32_t n = 0;
    for (const DrawBatch& b : batches) n += b.instanceCount;
    return n;
}

class BatchTest : public RenderFixture {
protected:
    DrawBatches batches;
};

TEST_F(BatchTest, AHundredIdenticalBoxesAreOneBatchForColourAndOneForShadow)
{
    std::vector<DrawItem> items;
    for (int i = 0; i < 100; ++i) items.push_back(item("box", "Red", Vec3(float(i), 0, 0)));
    // The viewer stands at the first box, so the boxes are already listed nearest first and their
    // order in the slice can be checked against i.
    buildDrawBatches(items, Vec3(0.0f), batches);
    ASSERT_EQ(batches.opaque.size(), 1u);
    EXPECT_EQ(batches.opaque[0].instanceCount, 100u);
    ASSERT_EQ(batches.shadow.size(), 1u);
    EXPECT_EQ(batches.shadow[0].instanceCount, 100u);
    EXPECT_TRUE(batches.blended.empty());
    // Every box's own matrix is in its batch's slice, in order.
    for (std::uint32_t i = 0; i < 100; ++i)
        EXPECT_FLOAT_EQ(batches.instances[batches.opaque[0].firstInstance + i][3].x, float(i));
}

TEST_F(BatchTest, MeshesAndMaterialsSplitBatchesButShadowsGroupByMeshAlone)
{
    std::vector<DrawItem> items;
    // The two remainders give all four pairs of mesh and material: 0 is a blue sphere, 1 a red
    // box, 2 a red sphere and 3 a blue box. Shadows ignore the material, which leaves two batches
    // of six.
    for (int i = 0; i < 12; ++i) items.push_back(item(i % 2 ? "box" : "sphere", i % 3 ? "Red" : "Blue"));
    buildDrawBatches(items, Vec3(0.0f), batches);
    EXPECT_EQ(batches.opaque.size(), 4u);
    EXPECT_EQ(batches.shadow.size(), 2u);
    EXPECT_EQ(totalInstances(batches.opaque), 12u);
    EXPECT_EQ(totalInstances(batches.shadow), 12u);
}

TEST_F(BatchTest, SeeThroughMaterialsDrawAfterAndCastNoShadow)
{
    buildDrawBatches({item("box", "Ghost"), item("box", "Spark"), item("box", "Red"), item("box", "Red", {}, false)}, Vec3(0.0f), batches);
    ASSERT_EQ(batches.opaque.size(), 1u);
    // The red box that casts no shadow still shares the colour batch with the other one: casting
    // decides only who enters the shadow list.
    EXPECT_EQ(batches.opaque[0].instanceCount, 2u);
    // Both see-through boxes lie at the same depth, yet their different materials keep them in
    // separate batches.
    EXPECT_EQ(batches.blended.size(), 2u);
    ASSERT_EQ(batches.shadow.size(), 1u);
    EXPECT_EQ(batches.shadow[0].instanceCount, 1u); // the one red box that casts
}

TEST_F(BatchTest, RenderersThatIgnoreShadowsGetTheirOwnBatch)
{
    buildDrawBatches({item("plane", "Red", {}, false, false), item("plane", "Red"), item("plane", "Red")}, Vec3(0.0f), batches);
    ASSERT_EQ(batches.opaque.size(), 2u);
    // Both batches are equally far from the viewer, so their order is not fixed and the receiving
    // one is looked up by its flag.
    const auto receiving = std::find_if(batches.opaque.begin(), batches.opaque.end(), [](const DrawBatch& b) { return b.receiveShadows; });
    ASSERT_NE(receiving, batches.opaque.end());
    EXPECT_EQ(receiving->instanceCount, 2u);
}

TEST_F(BatchTest, OpaqueBatchesGoNearestFirstAndSeeThroughOnesFarthestFirst)
{
    const Vec3 viewer{0, 0, -10};
    // Distances count from the viewer at z = -10. The opaque items are at 40 (plane), 12 (box) and
    // 19 (sphere), the see-through ones at 11 (box), 30 (sphere) and 15 (cone). Neither list is
    // given in the expected order, so a missing sort would show.
    buildDrawBatches({item("plane", "Red", {0, 0, 30}), item("box", "Blue", {0, 0, 2}), item("sphere", "Red", {0, 0, 9}),
                      item("box", "Ghost", {0, 0, 1}), item("sphere", "Ghost", {0, 0, 20}), item("cone", "Spark", {0, 0, 5})},
                     viewer, batches);
    ASSERT_EQ(batches.opaque.size(), 3u);
    EXPECT_EQ(batches.opaque[0].mesh, findMesh("box"));
    EXPECT_EQ(batches.opaque[1].mesh, findMesh("sphere"));
    EXPECT_EQ(batches.opaque[2].mesh, findMesh("plane"));
    ASSERT_EQ(batches.blended.size(), 3u);
    EXPECT_EQ(batches.blended[0].mesh, findMesh("sphere"));
    EXPECT_EQ(batches.blended[1].mesh, findMesh("cone"));
    EXPECT_EQ(batches.blended[2].mesh, findMesh("box"));
    // Reordering batches keeps each one's instances.
    EXPECT_FLOAT_EQ(batches.instances[batches.opaque[2].firstInstance][3].z, 30.0f);
}

TEST_F(BatchTest, SeeThroughItemsAndWorldCanvasesGoOneByOneFarthestFirstAndOnlyNeighboursShareABatch)
{
    // The ghost boxes at 12 and 10 are neighbours in depth and share a batch; the one at 2
    // must wait until the spark at 5 and the canvas at 7 are down, or they would cover it.
    const Vec3 viewer{0, 0, 0};
    const std::vector<Vec3> canvases{{0, 0, 7}};
    buildDrawBatches({item("box", "Ghost", {0, 0, 2}), item("box", "Spark", {0, 0, 5}), item("box", "Ghost", {0, 0, 12}),
                      item("box", "Red", {0, 0, 4}), item("box", "Ghost", {0, 0, 10})},
                     viewer, batches, canvases);
    // Sorted by depth, the steps are the ghosts at 12 and 10, the canvas at 7, the spark at 5 and
    // the ghost at 2. That makes four steps but only three blended batches, since the canvas has
    // none. The red box at 4 is opaque and takes no step.
    ASSERT_EQ(batches.blended.size(), 3u);
    ASSERT_EQ(batches.seeThrough.size(), 4u);
    // A step's index points into the blended batches or, when overlay is set, into the canvas
    // list, so the flag is checked before the index is used. EXPECT is needed here because ASSERT
    // works only in functions that return void.
    auto blendedAt = [&](std::size_t step) -> const DrawBatch& {
        EXPECT_FALSE(batches.seeThrough[step].overlay) << step;
        return batches.blended[batches.seeThrough[step].index];
    };
    // Reads the depths back from the matrices' translation column in the order they are stored,
    // which shows the order within a batch too.
    auto depthsOf = [&](const DrawBatch& b) {
        std::vector<float> z;
        for (std::uint32_t i = 0; i < b.instanceCount; ++i) z.push_back(batches.instances[b.firstInstance + i][3].z);
        return z;
    };
    EXPECT_EQ(depthsOf(blendedAt(0)), (std::vector<float>{12, 10}));
    EXPECT_TRUE(batches.seeThrough[1].overlay);
    EXPECT_EQ(batches.seeThrough[1].index, 0u);
    EXPECT_EQ(blendedAt(2).material->name, "Spark");
    EXPECT_EQ(depthsOf(blendedAt(3)), (std::vector<float>{2}));
    ASSERT_EQ(batches.opaque.size(), 1u);
    EXPECT_EQ(batches.opaque[0].instanceCount, 1u);
}

TEST_F(BatchTest, ItemsOutOfViewCastShadowsButGetNoColourBatch)
{
    std::vector<DrawItem> items{item("box", "Red", {0, 0, 1}), item("box", "Red", {0, 0, 2}), item("sphere", "Ghost", {0, 0, 3})};
    // Out of view is not the same as absent: this box may still throw its shadow into the picture.
    items[1].inView = false;
    items[2].inView = false;
    buildDrawBatches(items, Vec3(0.0f), batches);
    ASSERT_EQ(batches.opaque.size(), 1u);
    EXPECT_EQ(batches.opaque[0].instanceCount, 1u);
    EXPECT_FLOAT_EQ(batches.instances[batches.opaque[0].firstInstance][3].z, 1.0f);
    // The ghost was the only see-through item, and being out of view it must leave no step behind.
    EXPECT_TRUE(batches.seeThrough.empty());
    // The two red boxes, one of them unseen. The ghost casts nothing whether it is in view or not.
    EXPECT_EQ(totalInstances(batches.shadow), 2u);
}

TEST_F(BatchTest, CastersOutsideTheSunsBoxAreDroppedAndTheRestKeepTheirPlacements)
{
    // Spheres at x = 0..5 and boxes at x = 10..13; the sun's box holds x up to 2.5 only.
    std::vector<DrawItem> items;
    for (int i = 0; i < 6; ++i) items.push_back(item("sphere", "Red", {float(i), 0, 0}));
    for (int i = 10; i < 14; ++i) items.push_back(item("box", "Blue", {float(i), 0, 0}));
    buildDrawBatches(items, Vec3(0.0f), batches);
    // Shadow matrices follow the colour ones in the shared array, so the first shadow slice marks
    // where the colour part ends. It has to be read before culling changes the batches.
    const std::uint32_t colourInstances = batches.shadow.front().firstInstance;
    std::vector<BoundingSphere> bounds;
    // Bounds are matched to shadow instances by position, so they are collected in batch order and
    // not in the order of the items, which may have been regrouped.
    for (const DrawBatch& b : batches.shadow)
        for (std::uint32_t i = 0; i < b.instanceCount; ++i) bounds.push_back({Vec3(batches.instances[b.firstInstance + i][3]), 0.4f});
    // With radius 0.4 the sphere at x = 2 reaches 2.4 and is inside, while the one at 3 begins at
    // 2.6 and is out. Spheres 0, 1 and 2 remain, and the batch of boxes loses all its instances
    // and disappears.
    cullShadowCasters(batches, bounds, Frustum::of(glm::orthoLH_NO(-2.5f, 2.5f, -3.0f, 3.0f, -3.0f, 3.0f)));

    ASSERT_EQ(batches.shadow.size(), 1u);
    EXPECT_EQ(batches.shadow[0].mesh, findMesh("sphere"));
    EXPECT_EQ(batches.shadow[0].firstInstance, colourInstances);
    // The array shrinks to the colour part plus the three survivors, so no dropped matrices are
    // left at its end.
    EXPECT_EQ(batches.instances.size(), colourInstances + 3u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(batches.instances[colourInstances + i][3].x, float(i));
    EXPECT_EQ(totalInstances(batches.opaque), 10u) << "the colour batches keep every item";

    // This box lies far from all remaining spheres, so with bounds they would be dropped. An empty
    // list has to mean that the size is unknown, not that nothing is there.
    cullShadowCasters(batches, {}, Frustum::of(glm::orthoLH_NO(20.0f, 30.0f, -3.0f, 3.0f, -3.0f, 3.0f)));
    EXPECT_EQ(batches.shadow.size(), 1u) << "casters without bounds are kept";
}

TEST_F(BatchTest, GatheringSkipsInactiveObjectsDisabledRenderersAndPosesModelParts)
{
    load(R"({"objects": [
        {"name": "Tree", "position": [5, 0, 0], "rotation": [0, 90, 0], "children": [
            {"name": "Crown", "position": [0, 2, 1], "components": [{"type": "MeshRenderer", "mesh": "cone", "material": "Blue"}]}
        ]},
        {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Red"}]},
        {"name": "Off", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "Red"}]},
        {"name": "Sun", "components": [{"type": "DirectionalLight"}]},
        {"name": "Sky", "components": [{"type": "Environment", "skyTop": "#FF0000"}]}
    ]})");
    // Switched off after loading, so the renderer exists on an active object and only its own flag
    // can keep it out.
    component<MeshRenderer>("Off").setEnabled(false);
    SceneView view;
    gatherScene(world, view);
    ASSERT_EQ(view.items.size(), 1u);
    // The crown sits 1 forward of the trunk, which faces +X: world (6, 2, 0).
    const Vec3 at = Vec3(view.items[0].model[3]);
    EXPECT_NEAR(at.x, 6.0f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_NE(view.light, nullptr);
    ASSERT_NE(view.environment, nullptr);
    // The scene has no camera, and gathering reports that as null while still filling in the rest.
    EXPECT_EQ(view.camera, nullptr);
}

TEST_F(BatchTest, ParticlesBatchOncePerMaterialWithAlphaOnesFarthestFirst)
{
    load(R"({"objects": [
        {"name": "A", "components": [{"type": "ParticleSystem", "material": "Spark", "playOnAwake": false}]},
        {"name": "B", "position": [0, 0, 9], "components": [{"type": "ParticleSystem", "material": "Spark", "playOnAwake": false}]},
        {"name": "Near", "position": [0, 0, 1], "components": [{"type": "ParticleSystem", "material": "Ghost", "playOnAwake": false}]},
        {"name": "Far", "position": [0, 0, 20], "components": [{"type": "ParticleSystem", "material": "Ghost", "playOnAwake": false}]}
    ]})");
    for (const char* name : {"A", "B", "Near", "Far"}) {
        auto& system = component<ParticleSystem>(name);
        // Speed 0 keeps the particles at their emitter's depth, so the z values below are exact.
        // Automatic play is off in the scene, which leaves emit() as the only source of particles.
        system.startSpeed = 0.0f;
        system.emit(3);
    }
    std::vector<const ParticleSystem*> systems;
    // Materials alternate here and the near system comes before the far one, so neither the
    // grouping nor the depth order can come from the input.
    for (const char* name : {"Near", "A", "Far", "B"}) systems.push_back(&component<ParticleSystem>(name));
    BillboardBatches out;
    buildBillboards(systems, Vec3(0, 0, -10), out);
    ASSERT_EQ(out.batches.size(), 2u);
    for (const BillboardBatch& b : out.batches) {
        // Two systems share each material, with three particles apiece.
        EXPECT_EQ(b.count, 6u);
        // Depth order is checked for alpha blending only. From the viewer at z = -10, Far is 30
        // away and must come first, and Near, at 11, must come last.
        if (b.material->blend != BlendMode::Alpha) continue;
        EXPECT_FLOAT_EQ(out.billboards[b.first].positionSize.z, 20.0f);
        EXPECT_FLOAT_EQ(out.billboards[b.first + b.count - 1].positionSize.z, 1.0f);
    }
}

} // namespace
} // namespace cd::rendertest
