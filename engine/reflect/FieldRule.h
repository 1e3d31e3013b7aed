// What a designer value of one field or property must satisfy beyond its kind, declared where the
// type registers the member and checked by the content reader right after the value was read:
//
//     t.Field("interval", &RandomSpawner::interval, Rule().AtLeast(0.01));
//     t.Field("CountPerSpawn", &RandomSpawner::CountPerSpawn, Rule().Between(0, 1000));
//     t.Field("SpawnerObject", &SpawnerEntry::SpawnerObject, Rule().Required());
//     t.Field("SpawnDistanceMinMax", &RandomSpawner::SpawnDistanceMinMax, Rule().AtLeast(0).Ordered());
//     t.Field("StartingWeapon", &LevelingCharacter::StartingWeapon, Rule().Names("weapon").WarnOnly());
//
// Decides:
//   - bounds apply to numbers (ints and floats), to every component of vectors, rotations and
//     colours, and to every element of lists and arrays of those;
//   - every float must be finite unless the rule allows infinity (the reader refuses "Infinity"
//     otherwise; JSON has no other way to write one);
//   - Required refuses a null reference, asset or shared record (and every null element of a list
//     of them) and an empty string;
//   - Names(kind) asks that a string name an entry of a name list some record declared
//     (TypeInfo::NameList); it is checked once the whole file was read, since the list may come
//     from an asset another object of the file refers to;
//   - WarnOnly turns a broken rule into one warning line and keeps the value, for optional values
//     the game can start without.
// The type's own rules across members (TypeInfo::Ordered: a minimum never above its maximum) and
// a rotation's non-zero length are checked by the reader too. Messages read "must be at least 0,
// got -10"; the reader adds the file, object and member.
#pragma once

#include <limits>
#include <string>

namespace eng {

class TypeDesc;

class FieldRule {
public:
    FieldRule& AtLeast(double v) {
        min_ = v;
        minOpen_ = false;
        return *this;
    }
    // Strictly above `v` (a positive length, a positive mass).
    FieldRule& Above(double v) {
        min_ = v;
        minOpen_ = true;
        return *this;
    }
    FieldRule& AtMost(double v) {
        max_ = v;
        return *this;
    }
    FieldRule& Between(double lo, double hi) { return AtLeast(lo).AtMost(hi); }
    // Every component's magnitude above 1e-6 (a scale may be negative, never flat).
    FieldRule& NonZero() {
        nonZero_ = true;
        return *this;
    }
    // A Vec2 holding a range: x <= y.
    FieldRule& Ordered() {
        ordered_ = true;
        return *this;
    }
    FieldRule& Required() {
        required_ = true;
        return *this;
    }
    FieldRule& AllowInfinity() {
        allowInfinity_ = true;
        return *this;
    }
    FieldRule& Names(std::string kind) {
        names_ = std::move(kind);
        return *this;
    }
    FieldRule& WarnOnly() {
        warnOnly_ = true;
        return *this;
    }

    bool allowsInfinity() const { return allowInfinity_; }
    bool required() const { return required_; }
    bool warnOnly() const { return warnOnly_; }
    const std::string& names() const { return names_; }

    // What is wrong with the value of `type` at `p` ("" when it keeps the rule). Names are not
    // checked here (see Names).
    std::string Check(const TypeDesc& type, const void* p) const;
    // The range in words for documentation and messages ("at least 0", "between 1 and 1000").
    std::string Describe() const;

private:
    std::string CheckNumber(double v) const;

    double min_ = -std::numeric_limits<double>::infinity();
    double max_ = std::numeric_limits<double>::infinity();
    bool minOpen_ = false;
    bool nonZero_ = false;
    bool ordered_ = false;
    bool required_ = false;
    bool allowInfinity_ = false;
    bool warnOnly_ = false;
    std::string names_;
};

// A new rule, for chaining: Rule().AtLeast(0).AtMost(1).
inline FieldRule Rule() {
    return {};
}

}  // namespace eng
