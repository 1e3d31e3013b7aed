/*
 * Builds a figure from one table of bones. BuildInto turns the rows into a tree of scene objects
 * with a skinned renderer on the root, and CreateMesh turns the same rows into body parts, each
 * weighted to a single bone. Both walk the table in order, so a row's index is also its place in
 * the renderer's bone list, its bind pose and the bone index in the vertex weights. The two Build
 * overloads differ in where objects are created: in the engine or in a template.
 */
#include "engine/render/Stickman.h"

#include <functional>

#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/ObjectTemplate.h"

namespace eng {

namespace {

using CreateFn = std::function<SceneObject&(const std::string&, SceneObject*)>;

// Rest position of every bone in the root's space (all rest rotations are the identity).
std::vector<Vec3> RestPositions() {
    const auto& bones = Stickman::Bones();
    std::vector<Vec3> pos(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        Vec3 parent = bones[i].parent < 0 ? Vec3{} : pos[static_cast<size_t>(bones[i].parent)];
        // Plain addition is enough because no rest rotation turns an offset: Hips 0.98, Spine 0.98
        // + 0.1 = 1.08, Chest 1.08 + 0.25 = 1.33. The parent's entry is already filled, as parents
        // come first in the table.
        pos[i] = parent + bones[i].offset;
    }
    return pos;
}

// `create` must return a new object under the given parent, at an address that stays valid while
// further bones are made, since `made` keeps pointers. A mesh passed in must number its bones as
// Bones() does; nothing here checks it.
void BuildInto(SceneObject& root, const CreateFn& create, std::shared_ptr<Material> material,
               std::shared_ptr<Mesh> mesh) {
    const auto& bones = Stickman::Bones();
    std::vector<SceneObject*> made(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        SceneObject* parent = bones[i].parent < 0 ? &root : made[static_cast<size_t>(bones[i].parent)];
        SceneObject& o = create(bones[i].name, parent);
        o.transform().setLocalPosition(bones[i].offset);
        made[i] = &o;
    }
    auto& smr = root.AddComponent<SkinnedMeshRenderer>();
    // Without a mesh, each call generates a new one; pass one in to share it between figures.
    smr.sharedMesh = mesh ? std::move(mesh) : Stickman::CreateMesh();
    for (SceneObject* o : made) smr.bones.emplace_back(&o->transform());
    // Row 0 is the hips, so the first row of the table decides the root bone.
    smr.rootBone = &made[0]->transform();
    if (!material) {
        material = std::make_shared<Material>("Stickman");
        material->setColor(Color{0.1f, 0.1f, 0.12f, 1.0f});
    }
    smr.setSharedMaterial(std::move(material));
}

}  // namespace

const std::vector<Stickman::BoneInfo>& Stickman::Bones() {
    // Parents are row numbers, so inserting a row means renumbering the parents that point past
    // it: LowerArm.L names row 5, UpperArm.L. Where a limb continues, the tail equals the next
    // bone's offset (Spine's tail and Chest's offset are both 0.25), so the segments meet at the
    // joint.
    static const std::vector<BoneInfo> bones = {
        {StickmanBone::kHips, -1, {0, 0.98f, 0}, {0, 0.1f, 0}, 0.08f},
        {StickmanBone::kSpine, 0, {0, 0.1f, 0}, {0, 0.25f, 0}, 0.06f},
        {StickmanBone::kChest, 1, {0, 0.25f, 0}, {0, 0.22f, 0}, 0.07f},
        {StickmanBone::kNeck, 2, {0, 0.22f, 0}, {0, 0.08f, 0}, 0.035f},
        {StickmanBone::kHead, 3, {0, 0.08f, 0}, {0, 0.24f, 0}, 0.12f},
        {StickmanBone::kUpperArmL, 2, {-0.16f, 0.18f, 0}, {0, -0.28f, 0}, 0.04f},
        {StickmanBone::kLowerArmL, 5, {0, -0.28f, 0}, {0, -0.25f, 0}, 0.035f},
        {StickmanBone::kHandL, 6, {0, -0.25f, 0}, {0, -0.08f, 0}, 0.045f},
        {StickmanBone::kUpperArmR, 2, {0.16f, 0.18f, 0}, {0, -0.28f, 0}, 0.04f},
        {StickmanBone::kLowerArmR, 8, {0, -0.28f, 0}, {0, -0.25f, 0}, 0.035f},
        {StickmanBone::kHandR, 9, {0, -0.25f, 0}, {0, -0.08f, 0}, 0.045f},
        {StickmanBone::kUpperLegL, 0, {-0.1f, -0.02f, 0}, {0, -0.45f, 0}, 0.05f},
        {StickmanBone::kLowerLegL, 11, {0, -0.45f, 0}, {0, -0.43f, 0}, 0.045f},
        {StickmanBone::kFootL, 12, {0, -0.43f, 0}, {0, -0.02f, 0.16f}, 0.04f},
        {StickmanBone::kUpperLegR, 0, {0.1f, -0.02f, 0}, {0, -0.45f, 0}, 0.05f},
        {StickmanBone::kLowerLegR, 14, {0, -0.45f, 0}, {0, -0.43f, 0}, 0.045f},
        {StickmanBone::kFootR, 15, {0, -0.43f, 0}, {0, -0.02f, 0.16f}, 0.04f},
    };
    return bones;
}

// Exact, case-sensitive match; -1 when no bone has the name, so test the result before indexing
// with it.
int Stickman::BoneIndex(const std::string& name) {
    const auto& bones = Bones();
    for (size_t i = 0; i < bones.size(); ++i)
        if (name == bones[i].name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Mesh> Stickman::CreateMesh() {
    auto mesh = std::make_shared<Mesh>("Stickman");
    const auto& bones = Bones();
    std::vector<Vec3> rest = RestPositions();
    std::vector<Mat4> bind;
    for (size_t i = 0; i < bones.size(); ++i) {
        const BoneInfo& b = bones[i];
        Mat4 boneToMesh = Mat4::Translate(rest[i]);
        // The inverse of the rest matrix, a mere negated translation as there is no rotation: a
        // point at y = 1.0 lies 0.02 above the Hips origin at 0.98. It is pushed before the
        // zero-length test below so that bones without a part still keep their index.
        bind.push_back(Mat4::Translate(-rest[i]));
        float len = b.tail.magnitude();
        if (len <= 0.0f) continue;
        // The std::string makes this compare text, not pointer addresses. The head's radius of
        // 0.12 is half its 0.24 tail, so the sphere just spans it.
        Mesh part = b.name == std::string(StickmanBone::kHead)
                        ? MeshBuilder::Sphere(b.radius, 12, 8)
                        : MeshBuilder::Capsule(b.radius, len + 2 * b.radius, 8, 3);
        Vec3 centre = b.tail * 0.5f;
        // Turns the part's y axis onto the tail, then moves it to the segment's middle; for a foot
        // that is (0, -0.01, 0.08). The division relies on the zero-length test above.
        Mat4 partToBone = Mat4::TRS(centre, Quat::FromToRotation(Vec3::up(), b.tail / len), Vec3::one());
        BoneWeight w = BoneWeight::Single(static_cast<int>(i));
        MeshBuilder::Append(*mesh, part, boneToMesh * partToBone, &w);
    }
    mesh->setBindPoses(std::move(bind));
    mesh->RecalculateBounds();
    return mesh;
}

SceneObject& Stickman::Build(Engine& engine, Transform* parent, std::shared_ptr<Material> material,
                             std::shared_ptr<Mesh> mesh) {
    SceneObject& root = engine.CreateObject("Stickman", parent);
    BuildInto(
        root,
        [&](const std::string& name, SceneObject* p) -> SceneObject& {
            return engine.CreateObject(name, &p->transform());
        },
        std::move(material), std::move(mesh));
    return root;
}

// Does not clear the template first, so a second call would add a second set of bones.
void Stickman::Build(ObjectTemplate& tmpl, std::shared_ptr<Material> material, std::shared_ptr<Mesh> mesh) {
    BuildInto(
        tmpl.root(),
        [&](const std::string& name, SceneObject* p) -> SceneObject& { return tmpl.CreateObject(name, p); },
        std::move(material), std::move(mesh));
}

}  // namespace eng
