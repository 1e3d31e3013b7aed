// A member's value read or written through the type registry: empty, bool, int, float, text, 2D/3D
// vector, rotation, colour, layer mask, a reference to a scene object or component, or a shared
// asset.
//
// Conversions (To*) follow one table, used wherever a value crosses from one member type to another:
//   - a value of the asked type passes unchanged;
//   - float to int rounds to the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4);
//     NaN, infinities and values outside the int range fail;
//   - int to float is the nearest float; number to bool is "not zero"; bool to number is 1 or 0;
//   - any value to text is its ordinary text: "true"/"false", decimal integers, floats with two
//     decimals and the engine's decimal separator (StringUtil.h), vectors as "(x, y, z)" with two
//     decimals each, a reference as its object's name;
//   - text to int, float or bool parses the whole text (spaces around allowed; a float may use "." or
//     the engine's decimal separator; bool is "true"/"false" in any case);
//   - anything else fails.
// A failed conversion returns false and leaves the output untouched. Values never own scene
// objects: references read as empty once their target is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class TypeDesc;

enum class ValueKind : uint8_t {
    None,
    Bool,
    Int,
    Float,
    Text,
    Vec2,
    Vec3,
    Quat,
    Color,
    LayerMask,
    Ref,
    Asset
};

// A shared, read-only asset (data asset, object template, sprite, sound clip) and its type.
struct AssetValue {
    std::shared_ptr<const void> ptr;
    const TypeDesc* type = nullptr;
    bool operator==(const AssetValue& o) const { return ptr == o.ptr; }
};

class Value {
public:
    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(const Vec2& v) : v_(v) {}
    Value(const Vec3& v) : v_(v) {}
    Value(const Quat& v) : v_(v) {}
    Value(const Color& v) : v_(v) {}
    Value(LayerMask v) : v_(v) {}
    // A scene object, transform or component (a null target gives an empty reference, not None).
    Value(HandleTarget* target) : v_(Handle<HandleTarget>(target)) {}
    Value(AssetValue v) : v_(std::move(v)) {}

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool empty() const { return kind() == ValueKind::None; }

    // The stored alternative, or null when the value holds another kind.
    template <class T>
    const T* If() const {
        return std::get_if<T>(&v_);
    }
    HandleTarget* ref() const;  // the referenced target (null when absent or not a reference)

    // Conversions by the table above.
    bool ToBool(bool& out) const;
    bool ToInt(int& out) const;
    bool ToFloat(float& out) const;
    bool ToText(std::string& out) const;
    // Same-kind only.
    bool ToVec2(Vec2& out) const;
    bool ToVec3(Vec3& out) const;
    bool ToQuat(Quat& out) const;
    bool ToColor(Color& out) const;
    bool ToLayerMask(LayerMask& out) const;

    // The ordinary text form ("" for None).
    std::string ToString() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Quat, Color, LayerMask,
                 Handle<HandleTarget>, AssetValue>
        v_;
};

// Rounds to the nearest integer, halves to the even one; false for NaN, infinities and values
// outside the int range.
bool RoundHalfToEven(double x, int& out);

}  // namespace eng
