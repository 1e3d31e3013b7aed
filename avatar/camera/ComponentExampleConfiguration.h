// The smallest mode-switched configuration: named 3-vectors, looked up by mode name.
//
// The lookup returns the value of the first entry with exactly that key; a key that no entry has is
// an error of the designer data and reads as the zero vector.
#pragma once

#include <string_view>
#include <vector>

#include "avatar/camera/ComponentBaseConfiguration.h"
#include "engine/core/Vec3.h"

class ComponentExampleConfiguration final : public ComponentBaseConfiguration {
public:
    struct Entry : ConfigurationBase<eng::Vec3> {
        static void Describe(eng::TypeInfo<Entry>& t);
    };

    std::vector<Entry> Configurations;

    eng::Vec3 operator[](std::string_view key) const;

    static void Describe(eng::TypeInfo<ComponentExampleConfiguration>& t);
};
