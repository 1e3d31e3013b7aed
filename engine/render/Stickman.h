// The stickman model: a named bone hierarchy of scene objects and one skinned mesh over it.
//
// The root object stands on the ground at its origin, facing +z; under it hang the bones, every one
// at rest with the identity local rotation:
//   Hips - Spine - Chest - Neck - Head
//                  Chest - UpperArm.L - LowerArm.L - Hand.L   (and .R; left is -x)
//   Hips - UpperLeg.L - LowerLeg.L - Foot.L                   (and .R)
// Each limb segment is a capsule rigidly weighted to its bone, so a turned bone carries its part.
// The skinned renderer sits on the root with the hips as its root bone. Animations for this skeleton
// are built in engine/anim/StickmanAnimation.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class Engine;
class ObjectTemplate;
class SceneObject;
class Transform;
class SkinnedMeshRenderer;

namespace StickmanBone {
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Spine";
inline constexpr const char* kChest = "Chest";
inline constexpr const char* kNeck = "Neck";
inline constexpr const char* kHead = "Head";
inline constexpr const char* kUpperArmL = "UpperArm.L";
inline constexpr const char* kLowerArmL = "LowerArm.L";
inline constexpr const char* kHandL = "Hand.L";
inline constexpr const char* kUpperArmR = "UpperArm.R";
inline constexpr const char* kLowerArmR = "LowerArm.R";
inline constexpr const char* kHandR = "Hand.R";
inline constexpr const char* kUpperLegL = "UpperLeg.L";
inline constexpr const char* kLowerLegL = "LowerLeg.L";
inline constexpr const char* kFootL = "Foot.L";
inline constexpr const char* kUpperLegR = "UpperLeg.R";
inline constexpr const char* kLowerLegR = "LowerLeg.R";
inline constexpr const char* kFootR = "Foot.R";
}  // namespace StickmanBone

class Stickman {
public:
    struct BoneInfo {
        const char* name;
        int parent;    // index in the bone list, -1 for the root object
        Vec3 offset;   // local position at rest
        Vec3 tail;     // limb segment from the bone origin, in its own space (zero: no segment)
        float radius;  // segment thickness
    };
    // The bones in hierarchy order (a parent before its children); the mesh's bone indices.
    static const std::vector<BoneInfo>& Bones();
    static int BoneIndex(const std::string& name);

    // The skinned mesh of the rest pose, in the root object's space, with bind poses.
    static std::shared_ptr<Mesh> CreateMesh();

    // A new stickman in the engine's active scene (under `parent` when given). Returns the root.
    static SceneObject& Build(Engine& engine, Transform* parent = nullptr,
                              std::shared_ptr<Material> material = nullptr,
                              std::shared_ptr<Mesh> mesh = nullptr);
    // Fills a template: its root becomes the stickman's root.
    static void Build(ObjectTemplate& tmpl, std::shared_ptr<Material> material = nullptr,
                      std::shared_ptr<Mesh> mesh = nullptr);
};

}  // namespace eng
