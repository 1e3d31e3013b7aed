// Markers a designer tool may read off designer fields: shown read-only, lockable, edited as a
// rotation, or as a range between limits. The toolkit itself never reads them; they change no
// behaviour and hold only what their constructors were given.
#pragma once

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

// A field shown read-only (while the program runs, when RuntimeReadOnly).
struct ReadOnlyField {
    bool RuntimeReadOnly = false;
    ReadOnlyField() = default;
    explicit ReadOnlyField(bool runtimeReadOnly) : RuntimeReadOnly(runtimeReadOnly) {}
    static void Describe(eng::TypeInfo<ReadOnlyField>& t);
};

struct LockableField {
    static void Describe(eng::TypeInfo<LockableField>& t);
};

// A rotation field.
struct QuaternionField {
    static void Describe(eng::TypeInfo<QuaternionField>& t);
};

// A range field with limits.
struct MinMaxField {
    float MinLimit = 0;
    float MaxLimit = 0;
    MinMaxField() = default;
    MinMaxField(int minLimit, int maxLimit)
        : MinLimit(static_cast<float>(minLimit)), MaxLimit(static_cast<float>(maxLimit)) {}
    static void Describe(eng::TypeInfo<MinMaxField>& t);
};
