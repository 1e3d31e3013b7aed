/*
 * Exercises taking triangles out of a mesh by a vertex selection, along with copying meshes and
 * skinned renderers and finding the nearest listed ancestor of a body fragment. Strip builds small
 * skinned meshes, Mask marks the selected vertices and RunToEnd drives a split that is under way.
 * SimpleSplit returns a MeshSplit that has to be resumed until it has ended; its result is read
 * after that. SeparateVerts finishes within one call and divides the vertices too. Reported
 * refusals are checked through the log of a TestScene.
 */
#include "engine/render/MeshExtensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/render/BodyFragment.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

using Indices = std::vector<uint16_t>;

// A strip of `n` vertices with per-vertex normals, uvs and single bone weights, and the given
// submeshes (indices with base vertex 0).
std::shared_ptr<Mesh> Strip(int n, const std::vector<Indices>& subMeshes) {
    auto m = std::make_shared<Mesh>("Strip");
    std::vector<Vec3> p, nrm;
    std::vector<Vec2> uv;
    std::vector<BoneWeight> w;
    for (int i = 0; i < n; ++i) {
        // x is the vertex number, so no two vertices share a position and a test can tell from the
        // position which original vertex it has.
        p.push_back({static_cast<float>(i), static_cast<float>(i % 2), 0});
        nrm.push_back({0, 0, -1});
        uv.push_back({static_cast<float>(i) / static_cast<float>(n), 0});
        // Bones repeat as 0, 1, 2, which matches the three bind poses set below. Vertex 5, for
        // example, hangs on bone 2.
        w.push_back(BoneWeight::Single(i % 3));
    }
    m->setPositions(p);
    m->setNormals(nrm);
    m->setUvs(uv);
    m->setBoneWeights(w);
    m->setBindPoses({Mat4::Identity(), Mat4::Identity(), Mat4::Identity()});
    // The submeshes are declared first because the loop then fills them by index. An empty index
    // list leaves a submesh that a test can fill itself.
    m->setSubMeshCount(static_cast<int>(subMeshes.size()));
    for (size_t s = 0; s < subMeshes.size(); ++s) m->SetTriangles(subMeshes[s], static_cast<int>(s));
    return m;
}

// The selected indices must lie in 0 to n - 1, since the vector is written without a range check.
// Mask(4, {0, 2}) gives true, false, true, false.
std::vector<bool> Mask(int n, std::initializer_list<int> selected) {
    std::vector<bool> m(static_cast<size_t>(n), false);
    for (int i : selected) m[static_cast<size_t>(i)] = true;
    return m;
}

// Resumes the split as a sequence would, once a "frame", until it has ended.
void RunToEnd(MeshSplit& split) {
    // Resume returns true once the split has ended. The limit of 10000 tries, with 100
    // microseconds of sleep between them, makes a stuck worker fail the test after a second or
    // more instead of hanging it.
    for (int i = 0; i < 10000 && !split.Resume(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    // A failure here returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(split.ended());
}

// Both partitions give the same lists: the fully selected triangles in their order, the rest in theirs.
TEST(MeshPartition, MovesFullySelectedTrianglesKeepingBothOrders) {
    struct Case {
        const char* name;
        std::vector<bool> mask;
        Indices kept, moved;
    };
    // Neighbouring triangles share two vertices, so a selection usually cuts through some of them.
    // With 0 to 3 selected, (0,1,2) and (1,2,3) move, while (2,3,4) stays because vertex 4 is not
    // selected.
    const Indices tris = {0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6};
    const std::vector<Case> cases = {
        {"nothing selected", Mask(7, {}), tris, {}},
        {"everything selected", Mask(7, {0, 1, 2, 3, 4, 5, 6}), {}, tris},
        {"two consecutive", Mask(7, {0, 1, 2, 3}), {2, 3, 4, 3, 4, 5, 4, 5, 6}, {0, 1, 2, 1, 2, 3}},
        {"first and last, partial between",
         Mask(7, {0, 1, 2, 4, 5, 6}),
         {1, 2, 3, 2, 3, 4, 3, 4, 5},
         {0, 1, 2, 4, 5, 6}},
        {"short mask counts as unselected",
         Mask(3, {0, 1, 2}),
         {1, 2, 3, 2, 3, 4, 3, 4, 5, 4, 5, 6},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first list is both input and output: it goes in with all triangles and comes out
        // with those that stay.
        Indices kept = tris, moved;
        MeshExtensions::Partition(kept, moved, c.mask);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(moved, c.moved);
        // Starts from new copies, because the call above has already taken triangles out of its
        // own list.
        Indices keptInPlace = tris, movedInPlace;
        MeshExtensions::PartitionInPlace(keptInPlace, movedInPlace, c.mask);
        EXPECT_EQ(keptInPlace, c.kept);
        EXPECT_EQ(movedInPlace, c.moved);
    }
}

TEST(MeshSplit, SplitsEverySubmeshThroughTheWorkerAndKeepsAllVertices) {
    test::TestScene scene;
    // Submesh 0: triangles A (selected), B (partial), C (selected); submesh 1 has a base vertex.
    auto mesh = Strip(8, {{0, 1, 2, 2, 3, 4, 1, 2, 0}, {}});
    mesh->SetTriangles({0, 1, 2, 3, 4, 5}, 1, true, 2);  // vertices 2..7
    // Vertices 3 and 4 are left out, so triangle B (2,3,4) stays in submesh 0. In submesh 1, base
    // vertex 2 turns (0,1,2) into vertices 2, 3, 4, which stay, and (3,4,5) into 5, 6, 7, which
    // move.
    const std::vector<bool> mask = Mask(8, {0, 1, 2, 5, 6, 7});

    std::shared_ptr<MeshSplit> split = MeshExtensions::SimpleSplit(mesh, mask);
    EXPECT_EQ(split->state(), MeshSplit::State::Waiting);  // submesh 0 handed over at once
    RunToEnd(*split);
    ASSERT_EQ(split->state(), MeshSplit::State::Finished);
    std::shared_ptr<Mesh> part = split->result();
    ASSERT_NE(part, nullptr);
    // Both meshes keep the full vertex set, so the indices stay valid in each without renumbering.
    EXPECT_EQ(part->vertexCount(), 8);
    EXPECT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(part->GetTriangles(0), (Indices{0, 1, 2, 1, 2, 0}));
    EXPECT_EQ(mesh->GetTriangles(0), (Indices{2, 3, 4}));
    EXPECT_EQ(part->GetTriangles(1), (Indices{5, 6, 7}));
    EXPECT_EQ(mesh->GetTriangles(1), (Indices{2, 3, 4}));
    // The base vertex has been added into the stored indices, so it must now be 0. If it were
    // still 2, the indices 2, 3, 4 would mean vertices 4, 5, 6.
    EXPECT_EQ(mesh->baseVertex(1), 0);
    EXPECT_GE(split->workerMs(), 0.0);
    EXPECT_TRUE(scene.log().lines().empty());
}

// A mask that does not reach every index the triangles use is refused before anything is copied or
// written; one that just reaches is taken.
TEST(MeshSplit, RefusesAShortMaskLeavingTheMeshUntouched) {
    test::TestScene scene;
    auto mesh = Strip(6, {{0, 1, 2}, {}});
    // The highest index is 2 and the base vertex 3, so vertex 5 is reached and the mask needs six
    // entries: five are refused below, six are taken.
    mesh->SetTriangles({0, 1, 2}, 1, true, 3);  // uses vertex 5
    const Mesh before = *mesh;
    // An equal revision afterwards shows that the refused split wrote nothing to the mesh, beyond
    // the triangles compared below.
    const uint64_t revision = mesh->revision();

    std::shared_ptr<MeshSplit> refused = MeshExtensions::SimpleSplit(mesh, Mask(5, {0, 1, 2}));
    EXPECT_EQ(refused->state(), MeshSplit::State::Failed);
    EXPECT_EQ(refused->result(), nullptr);
    // A split that failed at the start already counts as ended, so a loop that resumes until true
    // stops at once.
    EXPECT_TRUE(refused->Resume());
    EXPECT_EQ(mesh->revision(), revision);
    EXPECT_EQ(mesh->GetTriangles(0), before.GetTriangles(0));
    ASSERT_EQ(scene.log().lines().size(), 1u);
    EXPECT_NE(scene.log().lines()[0].find("the selection covers 5 vertices but the triangles use index 5"),
              std::string::npos);

    EXPECT_EQ(MeshExtensions::SimpleSplit(nullptr, {})->state(), MeshSplit::State::Failed);

    std::shared_ptr<MeshSplit> taken = MeshExtensions::SimpleSplit(mesh, Mask(6, {0, 1, 2}));
    RunToEnd(*taken);
    EXPECT_EQ(taken->state(), MeshSplit::State::Finished);
    // The only triangle of submesh 0 is fully selected, so the submesh is left empty.
    EXPECT_TRUE(mesh->GetTriangles(0).empty());
}

// The body (and with it the mesh) may be destroyed while a job is out: the split then ends as failed
// at its next resumption and writes nothing more.
TEST(MeshSplit, EndsAsFailedWhenTheMeshIsGoneAfterAWait) {
    test::TestScene scene;
    auto mesh = Strip(4, {{0, 1, 2, 1, 2, 3}, {0, 1, 2}});
    std::weak_ptr<Mesh> watch = mesh;
    std::shared_ptr<MeshSplit> split = MeshExtensions::SimpleSplit(mesh, Mask(4, {0, 1, 2}));
    mesh.reset();
    // The split is still under way but does not keep the mesh alive: dropping the one owner here
    // destroys it at once.
    EXPECT_TRUE(watch.expired());
    RunToEnd(*split);
    EXPECT_EQ(split->state(), MeshSplit::State::Failed);
    EXPECT_EQ(split->result(), nullptr);
    ASSERT_EQ(scene.log().lines().size(), 1u);
    EXPECT_NE(scene.log().lines()[0].find("destroyed"), std::string::npos);
}

#ifndef NDEBUG
TEST(MeshSplitDeathTest, TouchingAMeshOffTheMainThreadStopsADebugBuild) {
    // This style runs the test again in a fresh child process instead of continuing from a plain
    // fork, which suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto mesh = Strip(3, {{0, 1, 2}});
    EXPECT_DEATH(
        {
            std::thread t([&] { mesh->GetTriangles(0); });
            t.join();
        },
        "main thread");
}
#endif

TEST(MeshSeparateVerts, DividesVerticesAndDropsTrianglesSpanningBothGroups) {
    test::TestScene scene;
    // Triangles: (0,1,2) stays, (3,4,5) separated, (2,3,4) spans both.
    auto mesh = Strip(6, {{0, 1, 2, 2, 3, 4, 3, 4, 5}});
    // A copy taken beforehand, since SeparateVerts removes these vertices from the mesh.
    const std::vector<Vec3> positions = mesh->positions();
    // The indices are given out of order on purpose. The new vertices still follow the old order,
    // 3 to 0, 4 to 1 and 5 to 2, so triangle (3,4,5) becomes (0,1,2).
    std::shared_ptr<Mesh> part = MeshExtensions::SeparateVerts(*mesh, {5, 3, 4});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 3);
    EXPECT_EQ(part->vertexCount(), 3);
    EXPECT_EQ(mesh->GetTriangles(0), (Indices{0, 1, 2}));
    EXPECT_EQ(part->GetTriangles(0), (Indices{0, 1, 2}));
    EXPECT_EQ(part->positions()[0], positions[3]);  // new indices follow the vertex order
    EXPECT_EQ(part->boneWeights()[2], BoneWeight::Single(5 % 3));
    // All three bind poses stay although the part has only three vertices of its own, because bone
    // weights keep their old bone numbers.
    EXPECT_EQ(part->bindPoses().size(), 3u);

    // Repeated or out-of-range indices are refused and leave the mesh as it was.
    for (const std::vector<int>& bad : {std::vector<int>{1, 1}, std::vector<int>{7}, std::vector<int>{-1}}) {
        // The mesh is down to three vertices by now, so index 7 is out of range.
        EXPECT_EQ(MeshExtensions::SeparateVerts(*mesh, bad), nullptr);
        EXPECT_EQ(mesh->vertexCount(), 3);
    }
    // One line for each of the three refusals; the successful separation before them adds none.
    EXPECT_EQ(scene.log().lines().size(), 3u);
}

TEST(BodyFragment, NearestParentIsTheClosestListedAncestor) {
    test::TestScene scene;
    SceneObject& hips = scene.Create("Hips");
    SceneObject& spine = scene.Create("Spine", &hips);
    SceneObject& chest = scene.Create("Chest", &spine);
    SceneObject& arm = scene.Create("Arm", &chest);
    // Chest is missing from the list, so the search from Arm has to climb past it to reach Spine.
    const std::vector<BodyFragment> list = {
        {"Hips", &hips.transform()}, {"Spine", &spine.transform()}, {"Arm", &arm.transform()}};
    // The result points into the list itself, so it is valid only while the list exists and is not
    // reallocated.
    EXPECT_EQ(list[2].GetNearestParent(list), &list[1]);  // the grandparent, the parent not listed
    EXPECT_EQ(list[1].GetNearestParent(list), &list[0]);
    EXPECT_EQ(list[0].GetNearestParent(list), nullptr);
    EXPECT_EQ(BodyFragment().GetNearestParent(list), nullptr);
}

TEST(MeshExtensionsCopy, SkinnedRendererGoesUnderTheDestinationWithTheSameDrawing) {
    test::TestScene scene;
    SceneObject& body = scene.Create("Body");
    SceneObject& bone = scene.Create("Bone", &body);
    auto& r = body.AddComponent<SkinnedMeshRenderer>();
    r.sharedMesh = Strip(3, {{0, 1, 2}});
    r.bones = {&bone.transform()};
    r.rootBone = &bone.transform();
    r.setSharedMaterials({std::make_shared<Material>()});
    SceneObject& dest = scene.Create("Dest");

    SkinnedMeshRenderer* copy = MeshExtensions::Copy(r, dest);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->object().name(), "Body");
    EXPECT_EQ(copy->transform().parent(), &dest.transform());
    EXPECT_EQ(copy->sharedMesh, r.sharedMesh);
    EXPECT_EQ(copy->sharedMaterials(), r.sharedMaterials());
    // The copy sits under Dest but still follows the original bones under Body; the skeleton is
    // not duplicated.
    EXPECT_EQ(copy->bones, r.bones);
    EXPECT_EQ(copy->rootBone.get(), &bone.transform());

    // Given a mesh instead of a renderer, Copy makes a separate mesh with the same triangles,
    // whereas the renderer copy above shares its mesh.
    auto mesh = MeshExtensions::Copy(*r.sharedMesh);
    EXPECT_NE(mesh, r.sharedMesh);
    EXPECT_EQ(mesh->GetTriangles(0), r.sharedMesh->GetTriangles(0));
}

}  // namespace
}  // namespace eng
