/*
 * Checks how renderers hold their materials, how skinned vertices follow bones, and how a scene's
 * renderers are gathered into batches. A material slot is either shared or private to one
 * renderer, and the tests compare pointers because identity, not equal content, separates the two.
 * The skinning tests use the figure from Stickman::Build, placed straight in the scene or copied
 * from a template. The last test collects a mixed scene and counts what comes out.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Stickman.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Renderer, ReadingMaterialsMakesPrivateCopiesOnceAndKeepsSharedOnesShared) {
    test::TestScene scene;
    auto shared = std::make_shared<Material>("Skin");
    shared->setColor(Color::white());
    auto& a = scene.Spawn<MeshRenderer>("A");
    auto& b = scene.Spawn<MeshRenderer>("B");
    // The same material fills both slots on purpose: the read below must make one copy per slot,
    // not one per distinct material, so mine[0] and mine[1] differ.
    a.setSharedMaterials({shared, shared});
    b.setSharedMaterial(shared);

    auto mine = a.materials();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_NE(mine[0].get(), shared.get());
    EXPECT_NE(mine[0].get(), mine[1].get());
    // Sets a property and a keyword that the shared material lacks. Their absence there afterwards
    // shows that the copy has its own property and keyword storage.
    mine[0]->SetColor("_EmissionColor", Color::red());
    mine[0]->EnableKeyword("_EMISSION");
    EXPECT_FALSE(shared->HasColor("_EmissionColor"));
    EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(b.sharedMaterial().get(), shared.get());
    // Reading again gives the same private copies.
    EXPECT_EQ(a.materials()[0].get(), mine[0].get());
    // The single-material getter returns slot 0 of the same private set and must not make a
    // further copy.
    EXPECT_EQ(a.material().get(), mine[0].get());

    // Assigned materials are the renderer's own: read back as they are.
    auto given = std::make_shared<Material>(*shared);
    b.setMaterials({given});
    EXPECT_EQ(b.materials()[0].get(), given.get());
    // Shared again after setSharedMaterials: the next read copies.
    b.setSharedMaterials({shared});
    EXPECT_NE(b.material().get(), shared.get());
}

TEST(Renderer, TemplateCopiesGetFreshPrivateMaterialsAndKeepSharedOnesShared) {
    test::TestScene scene;
    auto shared = std::make_shared<Material>("Shared");
    ObjectTemplate tmpl("Thing");
    auto& r = tmpl.root().AddComponent<MeshRenderer>();
    r.setSharedMaterials({shared, shared});
    // Only slot 0 changes and slot 1 keeps the shared material, so one renderer carries both kinds
    // of slot into the copies.
    r.setMaterial(std::make_shared<Material>("Own"));  // slot 0 is the template's own
    auto* c1 = scene.engine().Instantiate(tmpl)->GetComponent<MeshRenderer>();
    auto* c2 = scene.engine().Instantiate(tmpl)->GetComponent<MeshRenderer>();
    // Looks through sharedMaterials() because materials() would itself turn shared slots into
    // private copies and hide what Instantiate did.
    EXPECT_NE(c1->sharedMaterials()[0].get(), r.sharedMaterials()[0].get());
    EXPECT_NE(c1->sharedMaterials()[0].get(), c2->sharedMaterials()[0].get());
    EXPECT_EQ(c1->sharedMaterials()[0]->name, "Own");
    EXPECT_TRUE(c1->isInstanced(0));
    EXPECT_EQ(c1->sharedMaterials()[1].get(), shared.get());
    EXPECT_EQ(c2->sharedMaterials()[1].get(), shared.get());
}

TEST(SkinnedMeshRenderer, StickmanVertexFollowsItsBone) {
    test::TestScene scene;
    SceneObject& man = Stickman::Build(scene.engine());
    // Moved off the origin so that the rest check can tell world-space results from plain mesh
    // positions: each expected vertex is the mesh position plus (5, 0, 2).
    man.transform().setPosition({5, 0, 2});
    auto* smr = man.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(smr, nullptr);
    ASSERT_EQ(smr->bones.size(), Stickman::Bones().size());
    const Mesh& mesh = *smr->sharedMesh;
    // Bones and bind poses are matched by index, so both lists need the same length.
    ASSERT_EQ(mesh.bindPoses().size(), smr->bones.size());

    // At rest, skinning reproduces the mesh carried by the root.
    std::vector<Vec3> skinned;
    smr->ComputeSkinnedVertices(skinned);
    ASSERT_EQ(skinned.size(), static_cast<size_t>(mesh.vertexCount()));
    for (int i = 0; i < mesh.vertexCount(); i += 37)
        ExpectNear(skinned[static_cast<size_t>(i)], mesh.positions()[static_cast<size_t>(i)] + Vec3{5, 0, 2});

    // Lift the left lower leg forward 90 degrees at the knee: its vertices turn with it.
    int knee = Stickman::BoneIndex(StickmanBone::kLowerLegL);
    Transform* bone = smr->bones[static_cast<size_t>(knee)].get();
    // The loop keeps the last vertex whose first bone is the knee's; -1 means none was found and
    // stops the test at the assertion.
    int v = -1;
    for (int i = 0; i < mesh.vertexCount(); ++i)
        if (mesh.boneWeights()[static_cast<size_t>(i)].boneIndex[0] == knee) v = i;
    ASSERT_GE(v, 0);
    // Taken before the bone turns: the vertex's place in the bone's own space. If the vertex moves
    // rigidly with the bone, the same local point mapped through the turned bone gives its new
    // position. Taking it after the rotation would make the comparison below true for any skinning
    // result.
    Vec3 restLocal = bone->InverseTransformPoint(smr->SkinnedVertex(v));
    // No frame is stepped between this and the next check: SkinnedVertex has to work from the
    // bone's current pose.
    bone->setLocalRotation(Quat::AngleAxis(-90, Vec3::right()));
    ExpectNear(smr->SkinnedVertex(v), bone->TransformPoint(restLocal));
    // A vertex of another bone stays put.
    int head = Stickman::BoneIndex(StickmanBone::kHead);
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        if (mesh.boneWeights()[static_cast<size_t>(i)].boneIndex[0] != head) continue;
        ExpectNear(smr->SkinnedVertex(i), mesh.positions()[static_cast<size_t>(i)] + Vec3{5, 0, 2});
        break;
    }
}

TEST(Stickman, TemplateCopiesPointTheirBonesAtTheirOwnHierarchy) {
    test::TestScene scene;
    ObjectTemplate tmpl("Stickman");
    Stickman::Build(tmpl);
    SceneObject* a = scene.engine().Instantiate(tmpl, {0, 0, 0}, Quat::identity());
    SceneObject* b = scene.engine().Instantiate(tmpl, {3, 0, 0}, Quat::identity());
    auto* sa = a->GetComponent<SkinnedMeshRenderer>();
    auto* sb = b->GetComponent<SkinnedMeshRenderer>();
    // The template's bone references point into the template's own hierarchy, so Instantiate has
    // to redirect them to the matching transforms of each copy. Otherwise moving a copy's bones
    // would not move its skin. The mesh is not duplicated, and both copies hold the same pointer.
    EXPECT_TRUE(sa->rootBone.get()->IsChildOf(a->transform()));
    EXPECT_TRUE(sb->bones[4].get()->IsChildOf(b->transform()));
    EXPECT_EQ(sb->bones[4].get()->object().name(), "Head");
    EXPECT_EQ(sa->sharedMesh.get(), sb->sharedMesh.get());
    // The path starts at a child of the root, so the root's own name is not part of it.
    EXPECT_NE(a->transform().Find("Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L"), nullptr);
}

TEST(RenderScene, GroupsMeshRenderersByMeshAndMaterialAndSkipsHiddenOnes) {
    test::TestScene scene;
    auto box = std::make_shared<Mesh>(MeshBuilder::Box());
    auto red = std::make_shared<Material>("Red");
    auto blue = std::make_shared<Material>("Blue");
    // Three renderers with the same mesh and material must end up in one batch. Each stands at x
    // equal to its number, which lets the order inside the batch be checked.
    for (int i = 0; i < 3; ++i) {
        auto& r = scene.Spawn<MeshRenderer>("Red" + std::to_string(i));
        r.mesh = box;
        r.setSharedMaterial(red);
        r.transform().setPosition({static_cast<float>(i), 0, 0});
    }
    // Two ways to be left out: the visible flag here and a disabled component below. Both use the
    // material of a renderer that is drawn, so one let through would show as a fourth red entry or
    // a second blue one.
    auto& hidden = scene.Spawn<MeshRenderer>("Hidden");
    hidden.mesh = box;
    hidden.setSharedMaterial(red);
    hidden.visible = false;
    auto& off = scene.Spawn<MeshRenderer>("Off");
    off.mesh = box;
    off.setSharedMaterial(blue);
    off.setEnabled(false);
    auto& b = scene.Spawn<MeshRenderer>("Blue");
    b.mesh = box;
    b.setSharedMaterial(blue);
    Stickman::Build(scene.engine());

    RenderScene rs;
    rs.Collect();
    // Three red, one blue and the skinned figure make five. The figure is listed apart from the
    // batches, which is why there are only two of those.
    EXPECT_EQ(rs.rendererCount(), 5);
    ASSERT_EQ(rs.batches().size(), 2u);
    EXPECT_EQ(rs.batches()[0].material, red.get());
    ASSERT_EQ(rs.batches()[0].worlds.size(), 3u);
    // Transforming the origin yields the matrix's translation. Entry 2 is at x = 2, so the batch
    // keeps spawn order.
    EXPECT_EQ(rs.batches()[0].worlds[2].MultiplyPoint3x4({}), (Vec3{2, 0, 0}));
    EXPECT_EQ(rs.batches()[1].worlds.size(), 1u);
    ASSERT_EQ(rs.skinned().size(), 1u);
    EXPECT_EQ(rs.skinned()[0].skin.size(), Stickman::Bones().size());
    // A second collect reuses storage and gives the same picture.
    rs.Collect();
    // Still 3 and not 6: a new collect replaces the earlier entries instead of adding to them.
    EXPECT_EQ(rs.batches()[0].worlds.size(), 3u);
}

}  // namespace
}  // namespace eng
