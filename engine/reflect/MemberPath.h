// Members found by name or by dotted path ("VirtualInput.Axis") on an instance of a registered
// type, and read or written through Value.
//
// Walking "a.b.c": for every part but the last, the owner becomes the value of its public field of
// that name when the field exists and is not empty (a record field, or a reference that is set);
// otherwise the value of the public property of that name (a reference property, or a property
// whose value is a reference); when neither gives an instance the walk stops and nothing resolves.
// The last part resolves on the final owner to its field and its property of that name, both kept;
// reads and writes use the field when there is one, the property otherwise.
#pragma once

#include <string_view>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

struct MemberRef {
    Instance owner;  // the instance owning the final member
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;

    bool found() const { return owner && (field || property); }
    explicit operator bool() const { return found(); }

    // Reads the member (the field when found, else the property); None when nothing resolved.
    Value Get() const;
    // Writes through the conversion table; false (target unchanged) when the value does not convert,
    // the property is read-only or nothing resolved.
    bool Set(const Value& v) const;
    // The member's type (the field's, else the property's).
    const TypeDesc* type() const;
    // The instance the member's value points at (a record, a referenced component...), if any.
    Instance Target() const;
};

// Copies every field of the target's type (inherited ones included) from a source of the same or a
// derived type, by assignment: references and shared records are copied as references, so both end
// up sharing them. False, with nothing copied, when the source is not of the target's type or a field
// cannot be assigned.
bool CopyFields(Instance target, Instance source);

// The member named `name` on the instance (no dots).
MemberRef FindMember(Instance owner, std::string_view name);
// The member at a dotted path.
MemberRef ResolvePath(Instance root, std::string_view path);

}  // namespace eng
