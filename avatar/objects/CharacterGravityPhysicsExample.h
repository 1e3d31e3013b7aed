// An example of a body whose gravity changes direction: from the first frame on, every
// `GUpdatePeriod` seconds (scaled time; the first at once) the body's constant force takes one of
// `GDirections` at random, and every frame the body turns its feet toward that force (its up axis
// moves toward the opposite of the force by `SlerpPower`). A near-zero force (IgnoreGravity) leaves
// the body's orientation as it is until the next change.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/ConstantForce.h"
#include "engine/scene/Component.h"

class CharacterGravityPhysicsExample final : public eng::Component {
public:
    float GUpdatePeriod = 3;
    eng::Handle<eng::ConstantForce> force;
    float SlerpPower = 0.3f;
    std::vector<eng::Vec3> GDirections = {{0, 0, 0},     {1000, 0, 0}, {-1000, 0, 0}, {0, 1000, 0},
                                          {0, -1000, 0}, {0, 0, 1000}, {0, 0, -1000}};

    bool IgnoreGravity() const;

    static void Describe(eng::TypeInfo<CharacterGravityPhysicsExample>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    eng::Sequence ChangeGravity();
};
