// The effects area's types in the registry: the particle system and its module records.
#include "engine/fx/ParticleSystem.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"

namespace eng {

// Each Describe overload fills the registry's record of one type, pairing a text name with an enum
// value or, further down, with a member. The names are string literals, so renaming an enumerator
// or member in C++ leaves them unchanged.
void Describe(EnumInfo<ParticleShapeType>& e) {
    e.Value("Point", ParticleShapeType::Point).Value("Sphere", ParticleShapeType::Sphere);
    e.Value("Cone", ParticleShapeType::Cone);
}
void Describe(EnumInfo<ParticleSimulationSpace>& e) {
    e.Value("Local", ParticleSimulationSpace::Local).Value("World", ParticleSimulationSpace::World);
}
void Describe(EnumInfo<ParticleStopAction>& e) {
    e.Value("None", ParticleStopAction::None).Value("Disable", ParticleStopAction::Disable);
    e.Value("Destroy", ParticleStopAction::Destroy);
}
void Describe(TypeInfo<CurveKey>& t) {
    t.Field("time", &CurveKey::time);
    t.Field("value", &CurveKey::value);
    t.Field("inTangent", &CurveKey::inTangent);
    t.Field("outTangent", &CurveKey::outTangent);
}
void Describe(TypeInfo<FloatCurve>& t) {
    t.Field("keys", &FloatCurve::keys);
}
void Describe(TypeInfo<FloatRange>& t) {
    t.Field("min", &FloatRange::min);
    t.Field("max", &FloatRange::max);
    // Refers to the two fields by their registered names, lower one first. FloatRange::Draw passes
    // min and max on unsorted, so their order matters.
    t.Ordered("min", "max");
}
// No ordering is declared here: Draw mixes linearly between the two colours, and either may come
// first.
void Describe(TypeInfo<ColorRange>& t) {
    t.Field("min", &ColorRange::min);
    t.Field("max", &ColorRange::max);
}
void Describe(TypeInfo<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time);
    t.Field("minCount", &ParticleBurst::minCount, Rule().AtLeast(0));
    t.Field("maxCount", &ParticleBurst::maxCount, Rule().AtLeast(0));
    t.Ordered("minCount", "maxCount");
    // Left without a lower bound because 0 or less is meaningful: the burst then repeats for the
    // whole loop.
    t.Field("cycleCount", &ParticleBurst::cycleCount);
    t.Field("repeatInterval", &ParticleBurst::repeatInterval);
    // The chance is compared with a random draw per cycle; at 1 the draw is skipped and the cycle
    // fires.
    t.Field("probability", &ParticleBurst::probability, Rule().Between(0, 1));
}
void Describe(TypeInfo<EmissionModule>& t) {
    t.Field("enabled", &EmissionModule::enabled);
    // Needs no rule to be usable: RunEmission treats a rate of 0 or less as no steady emission.
    t.Field("rateOverTime", &EmissionModule::rateOverTime);
    t.Field("bursts", &EmissionModule::bursts);
}
void Describe(TypeInfo<ShapeModule>& t) {
    t.Field("type", &ShapeModule::type);
    t.Field("radius", &ShapeModule::radius);
    t.Field("angle", &ShapeModule::angle);
    t.Field("fromShell", &ShapeModule::fromShell);
    t.Field("offset", &ShapeModule::offset);
    t.Field("rotation", &ShapeModule::rotation);
}
void Describe(TypeInfo<CollisionModule>& t) {
    t.Field("enabled", &CollisionModule::enabled);
    t.Field("collidesWith", &CollisionModule::collidesWith);
    t.Field("bounce", &CollisionModule::bounce);
    t.Field("lifetimeLoss", &CollisionModule::lifetimeLoss);
    t.Field("sendCollisionMessages", &CollisionModule::sendCollisionMessages);
}
void Describe(TypeInfo<HomingModule>& t) {
    t.Field("enabled", &HomingModule::enabled);
    // Held as a handle, which Move resolves anew in each step; when it gives null, the particles
    // are not steered.
    t.Field("target", &HomingModule::target);
    t.Field("targetOffset", &HomingModule::targetOffset);
    t.Field("acceleration", &HomingModule::acceleration);
    t.Field("maxSpeed", &HomingModule::maxSpeed);
}
void Describe(TypeInfo<SizeOverLifetime>& t) {
    t.Field("enabled", &SizeOverLifetime::enabled);
    t.Field("curve", &SizeOverLifetime::curve);
}
void Describe(TypeInfo<ColorOverLifetime>& t) {
    t.Field("enabled", &ColorOverLifetime::enabled);
    t.Field("start", &ColorOverLifetime::start);
    t.Field("end", &ColorOverLifetime::end);
}

// Unlike the free overloads above, this one is a member of the class it describes, so it may also
// name private members.
void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
    using P = ParticleSystem;
    // Zero is allowed, but then the system stops emitting after its first step, even when looping,
    // because a loop without length could not advance.
    t.Field("duration", &P::duration, Rule().AtLeast(0));
    t.Field("looping", &P::looping);
    t.Field("playOnCreate", &P::playOnCreate);
    t.Field("startLifetime", &P::startLifetime);
    t.Field("startSpeed", &P::startSpeed);
    t.Field("startSize", &P::startSize);
    t.Field("startColor", &P::startColor);
    t.Field("gravityModifier", &P::gravityModifier);
    t.Field("simulationSpace", &P::simulationSpace);
    t.Field("stopAction", &P::stopAction);
    // Spawn and SetParticles both apply this limit when particles are added. Lowering it does not
    // remove particles that are already alive.
    t.Field("maxParticles", &P::maxParticles, Rule().Between(0, 100000));
    t.Field("emission", &P::emission);
    t.Field("shape", &P::shape);
    t.Field("collision", &P::collision);
    t.Field("homing", &P::homing);
    t.Field("sizeOverLifetime", &P::sizeOverLifetime);
    t.Field("colorOverLifetime", &P::colorOverLifetime);
    t.Field("material", &P::material);
    // 0 draws the seed from the global random source at Play.
    t.Setting(
        "randomSeed", [](const P& p) { return static_cast<int>(p.randomSeed); },
        [](P& p, int seed) { p.randomSeed = static_cast<uint32_t>(seed); });
    // These five entries name one member each and give no writer, unlike randomSeed above, since
    // the values follow from playback and simulation.
    t.Property("isPlaying", &P::isPlaying);
    t.Property("isEmitting", &P::isEmitting);
    t.Property("isAlive", &P::isAlive);
    t.Property("time", &P::time);
    t.Property("particleCount", &P::particleCount);
    t.Method("Play", &P::Play);
    // Registered twice under one name, without an argument and with the flag. The unary plus turns
    // each captureless lambda into a plain function pointer.
    t.Method(
        "Stop", +[](P& p) { p.Stop(); });
    t.Method(
        "Stop", +[](P& p, bool clear) { p.Stop(clear); });
    t.Method("Clear", &P::Clear);
    t.Method("Emit", &P::Emit);
}

// Only the component is added here. The records and enums above are reached as the types of its
// fields, some of them nested, such as emission, then bursts, then ParticleBurst.
void RegisterFxTypes(TypeRegistry& r) {
    r.Add<ParticleSystem>();
}

}  // namespace eng
