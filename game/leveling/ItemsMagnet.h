// A marker on objects that attract pickups; it carries no data and does nothing by itself.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class ItemsMagnet final : public eng::Component {
public:
    static void Describe(eng::TypeInfo<ItemsMagnet>& t);
};
