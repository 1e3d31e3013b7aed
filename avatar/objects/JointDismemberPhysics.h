// Cuts a ragdoll part off when its joint is pulled too hard, or when asked (BreakJoint). The cut goes
// through the dismemberment component on this object or an ancestor (`visual`), naming this object
// as the fragment; when that component reports the cut of this fragment complete, the joint is
// released (break force 0: it parts at the next step) and this component removes itself.
//
// Every physics step the joint's present force and torque, scaled by the game's time scale, are
// compared with `breakForce` and `breakTorque` (strictly above cuts; so at half speed a pull must
// be twice as strong). After a cut is asked for the component is disabled and checks no more.
// The subscription to the completion reports ends when this component goes, so later cuts reach
// only live parts. Without a dismemberment component above it the joint is released at once.
#pragma once

#include <string>

#include "engine/anim/Dismemberment.h"
#include "engine/core/Handle.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Component.h"

class JointDismemberPhysics final : public eng::Component {
public:
    float breakForce = 1000;
    float breakTorque = 1000;
    eng::Handle<eng::Dismemberment> visual;
    eng::Handle<eng::Joint> joint;
    float sqrBreakForce = 0;
    float sqrBreakTorque = 0;

    void BreakJoint();

    static void Describe(eng::TypeInfo<JointDismemberPhysics>& t);

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    void OnCutCompleted(const std::string& fragment);
    void Release();
    bool subscribed_ = false;
};
