/*
 * Registers the marker's type without fields, since it holds no data.
 */
#include "game/leveling/ItemsMagnet.h"

#include "engine/reflect/TypeRegistry.h"

void ItemsMagnet::Describe(eng::TypeInfo<ItemsMagnet>& /*t*/) {}
