// A projectile mover that wanders, in either or both of two modes, every frame in game time:
//   - disc mode (WanderInRadius): roams between goals drawn within MaxRadius of its first-frame
//     position (direction right × r + forward × f with r, f uniform in [-1, 1], normalised; radius
//     uniform in [0, MaxRadius], so goals cluster toward the centre), moving at most Speed × frame
//     time toward the goal without overshooting, and draws the next goal once within 0.1 of it;
//   - random-heading mode (WanderRandomly): every DirChangeInterval seconds draws a new unit heading the
//     same way; Dir turns toward it at DirChangeSpeed degrees a second while its length moves toward 1
//     by at most the frame time, and the object drifts along Dir at Speed (not while Dir is zero).
// The two modes share the goal Trg (a point in disc mode, a heading in random-heading mode), so with
// both on the heading overwrites the disc goal whenever its timer fires. It sets only the position;
// the object's right and forward stay the template's throughout.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ProjectileWanderer final : public eng::Component {
public:
    bool WanderInRadius = false;
    float MaxRadius = 0;
    bool WanderRandomly = false;
    float DirChangeInterval = 0;
    float DirChangeSpeed = 0;  // degrees per second
    float Speed = 0;
    eng::Vec3 Dir;
    eng::Vec3 Trg;
    eng::Vec3 StrtPos;
    float _trgTmr = 0;

    ProjectileWanderer() = default;
    ProjectileWanderer(const ProjectileWanderer&) = default;

    static void Describe(eng::TypeInfo<ProjectileWanderer>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    // right × r + forward × f, r then f uniform in [-1, 1], normalised.
    eng::Vec3 DrawDirection() const;
};
