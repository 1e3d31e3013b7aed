// The arena run's content built in code: gem and enemy templates, the effect budget, the wave
// timetable, the item catalogue and the stand-in pulse weapon its items carry. Scene building only;
// the behaviour lives in the game's components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Sequence.h"

namespace eng {
class Engine;
class Transform;
class Texture;
}  // namespace eng

struct LevelingContents;
class HealthController;
class PlayerController;

namespace arena {

constexpr int kGroundLayer = 9;
constexpr int kPlayerLayer = 10;
constexpr int kLootLayer = 11;
constexpr int kEnemyLayer = 12;

// A weapon that hurts every living enemy within `radius` of its carrier every `period` seconds of
// game time and flashes a ring on the ground. It stands in for the shooting weapons in the arena; it
// does nothing while its carrier is dead.
class ArenaPulse final : public eng::Component {
public:
    float period = 1.5f;
    float radius = 3;
    float damage = 10;
    eng::Handle<eng::Transform> ring;  // a flat disc shown for a moment at each pulse

    ArenaPulse() = default;
    ArenaPulse(const ArenaPulse& o)
        : Component(o), period(o.period), radius(o.radius), damage(o.damage), ring(o.ring) {}

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    eng::Sequence Beat();
    void Strike();

    eng::Handle<PlayerController> carrier_;
    std::vector<eng::Handle<HealthController>> struck_;  // reused between pulses
    float flash_ = 0;
};

// A square texture of `size` pixels shaded by distance from its centre: `shade(d, r)` gives the
// colour at d (0 at the centre, 1 at the rim, in radii), with r the radius in pixels for
// antialiasing. The arena's discs, rings and icons are all drawn this way.
std::shared_ptr<eng::Texture> RadialTexture(const std::string& name, int size,
                                            const std::function<eng::Color(float d, float r)>& shade);

// Gem templates in the enemies' drop order: small, medium and big crystal, coins.
std::vector<eng::TemplateRef> GemTemplates();

// The three enemy kinds: a fast weak runner, a standard walker, a slow heavy brute.
struct EnemyTemplates {
    eng::TemplateRef runner, walker, brute;
};
EnemyTemplates MakeEnemyTemplates(const std::vector<eng::TemplateRef>& drops);

// The bounded registers of bodies and blood and their settings.
void BuildBudget(eng::Engine& e);
// Spawner objects (inactive until their time) and the timetable that wakes them.
void BuildWaves(eng::Engine& e, const EnemyTemplates& enemies);
// The arena's catalogue: pulse weapons and artifacts of five levels each and two receipts.
std::shared_ptr<LevelingContents> MakeCatalogue();
// The physics layer table of the arena: loot touches only the player.
void SetUpLayers();

}  // namespace arena
