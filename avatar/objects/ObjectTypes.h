// Registers the interactive object components (sensors, reactions, state, timers, animation feeders,
// simulation stepping and time control, parameter linking, interaction, seats, pickup, teleport,
// character physics, ragdolls and dismemberment) and their records with the type registry.
#pragma once

namespace eng {
class TypeRegistry;
}  // namespace eng

void RegisterObjectTypes(eng::TypeRegistry& r);
