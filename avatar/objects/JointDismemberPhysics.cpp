/*
 * Watches a joint's load and, once it is too high, runs a cut in two stages. BreakJoint switches
 * the check off and asks for the cut; Release parts the joint when the completion report comes
 * back. The subscription made at creation links the two stages and lasts until OnDestroyed.
 */
#include "avatar/objects/JointDismemberPhysics.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

void JointDismemberPhysics::Describe(eng::TypeInfo<JointDismemberPhysics>& t) {
    using J = JointDismemberPhysics;
    t.Field("breakForce", &J::breakForce);
    t.Field("breakTorque", &J::breakTorque);
    t.Field("visual", &J::visual);
    t.Field("joint", &J::joint);
    t.Field("sqrBreakForce", &J::sqrBreakForce);
    t.Field("sqrBreakTorque", &J::sqrBreakTorque);
    t.Method("BreakJoint", &J::BreakJoint);
}

void JointDismemberPhysics::OnCreate() {
    // The step compares squares to avoid square roots, so a limit changed after creation has no
    // effect unless its square is updated too.
    sqrBreakForce = breakForce * breakForce;
    sqrBreakTorque = breakTorque * breakTorque;
    visual = GetComponentInParent<eng::Dismemberment>(true);
    joint = GetComponent<eng::Joint>();
    if (eng::Dismemberment* v = visual.get()) {
        v->OnCutCompleted.Add(this, &JointDismemberPhysics::OnCutCompleted);
        subscribed_ = true;
    }
}

void JointDismemberPhysics::OnDestroyed() {
    if (!subscribed_) return;
    if (eng::Dismemberment* v = visual.get())
        v->OnCutCompleted.Remove(this, &JointDismemberPhysics::OnCutCompleted);
    subscribed_ = false;
}

void JointDismemberPhysics::OnPhysicsStep() {
    const eng::Joint* j = joint.get();
    if (!j) return;
    const float s = eng::Time::timeScale();
    const float s2 = s * s;
    // With limit 1000 and time scale 0.5, a force of 2000 gives 0.25 x 4000000 = 1000000, which is
    // not yet above the limit.
    if (s2 * j->currentForce().sqrMagnitude() > sqrBreakForce ||
        s2 * j->currentTorque().sqrMagnitude() > sqrBreakTorque)
        BreakJoint();
}

void JointDismemberPhysics::BreakJoint() {
    // Disabled first, so that later steps don't ask for the cut again while it is under way.
    setEnabled(false);
    if (eng::Dismemberment* v = visual.get()) {
        v->Cut(object().name());
        return;
    }
    Release();  // nobody will report the cut: part at once
}

void JointDismemberPhysics::OnCutCompleted(const std::string& fragment) {
    // Reports for other fragments arrive here too; the object's name is the only link, so it must
    // not change between request and report.
    if (fragment == object().name()) Release();
}

void JointDismemberPhysics::Release() {
    if (eng::Joint* j = joint.get()) j->setBreakForce(0);
    eng::Destroy(this);
}
