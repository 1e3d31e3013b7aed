// Fires designer events by the physics material a sensor touches (footstep sounds, sparks).
//
// UpdateMaterial (wired to a sensor's callback) reads the name of the touched collider's material,
// without its " (Instance)" suffix, and sets Material: a name with a MaterialEvent of that name calls
// its OnCollide, and the name is kept. With InvokeEveryCollision off, the same material twice in a
// row calls nothing the second time (walking from one patch of grass onto another). A collider
// without a physics material has the empty name. MaterialEvents are indexed by name at creation;
// when two share a name, the first one counts.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "avatar/objects/CollisionData.h"

struct MaterialEvent {
    std::string name;
    eng::BoundCallList<> OnCollide;
    static void Describe(eng::TypeInfo<MaterialEvent>& t);
};

class CollisionMaterialController final : public eng::Component {
public:
    static constexpr std::string_view instanceSuffix = " (Instance)";

    std::string material;
    bool InvokeEveryCollision = false;
    std::vector<MaterialEvent> MaterialEvents;

    CollisionMaterialController() = default;
    CollisionMaterialController(const CollisionMaterialController& other)
        : Component(other),
          material(other.material),
          InvokeEveryCollision(other.InvokeEveryCollision),
          MaterialEvents(other.MaterialEvents) {}

    const std::string& Material() const { return material; }
    void setMaterial(const std::string& name);
    void UpdateMaterial(const CollisionData& data);

    static void Describe(eng::TypeInfo<CollisionMaterialController>& t);

protected:
    void OnCreate() override;

private:
    std::unordered_map<std::string, size_t> eventMap;  // name -> index into MaterialEvents
};
