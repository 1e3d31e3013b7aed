/*
 * Tests a value in memory against the limits declared for it and words what is wrong. Check picks
 * the test by the value's kind and breaks vectors, colours and lists down to single numbers for
 * CheckNumber, which builds its message from Describe and Num. An empty string means the value
 * passed, and each level puts its own position in front of a message from below, as in "element
 * [2] x must be at least 0, got -1".
 */
#include "engine/reflect/FieldRule.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

namespace {
// Integers as integers, other values as the shortest text that reads back as the same float.
std::string Num(double v) {
    // Infinity is caught first because to_chars below would write it as "inf", not as the word
    // content files use.
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    // The cast to float drops double noise: 0.1f widened to double would otherwise print as
    // 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    return std::string(buf, res.ptr);
}

const char* kComponentNames[] = {"x", "y", "z", "w"};
const char* kColorNames[] = {"r", "g", "b", "a"};
}  // namespace

// Above(0).AtMost(5) gives "above 0 and at most 5"; "between" is kept for a lower bound that is
// itself allowed. Without bounds the text is empty.
std::string FieldRule::Describe() const {
    const bool lo = std::isfinite(min_), hi = std::isfinite(max_);
    if (lo && hi && !minOpen_) return "between " + Num(min_) + " and " + Num(max_);
    std::string s;
    if (lo) s = (minOpen_ ? "above " : "at least ") + Num(min_);
    if (hi) s += (s.empty() ? "at most " : " and at most ") + Num(max_);
    return s;
}

std::string FieldRule::CheckNumber(double v) const {
    if (std::isnan(v)) return "must be a number, got NaN";
    if (std::isinf(v) && !allowInfinity_) return "must be finite, got " + Num(v);
    // An infinity that was allowed still has to meet the bounds: with AtLeast(0), -Infinity is
    // refused here.
    const bool low = minOpen_ ? !(v > min_) : v < min_;
    if (low || v > max_) return "must be " + Describe() + ", got " + Num(v);
    if (nonZero_ && std::fabs(v) <= 1e-6) return "must not be 0, got " + Num(v);
    return "";
}

std::string FieldRule::Check(const TypeDesc& type, const void* p) const {
    auto components = [&](const float* f, size_t n, const char* const* names) -> std::string {
        for (size_t i = 0; i < n; ++i) {
            std::string why = CheckNumber(f[i]);
            if (!why.empty()) return std::string(names[i]) + " " + why;
        }
        return "";
    };
    switch (type.kind()) {
        case TypeKind::Int:
            return CheckNumber(*static_cast<const int*>(p));
        case TypeKind::Float:
            return CheckNumber(*static_cast<const float*>(p));
        case TypeKind::Vec2: {
            const Vec2& v = *static_cast<const Vec2*>(p);
            const float f[2] = {v.x, v.y};
            std::string why = components(f, 2, kComponentNames);
            // Equal ends pass, and the order is tested only once both components passed on their
            // own.
            if (why.empty() && ordered_ && v.x > v.y)
                why = "the minimum (x) " + Num(v.x) + " is above the maximum (y) " + Num(v.y);
            return why;
        }
        case TypeKind::Vec3: {
            const Vec3& v = *static_cast<const Vec3*>(p);
            const float f[3] = {v.x, v.y, v.z};
            return components(f, 3, kComponentNames);
        }
        case TypeKind::Quat: {
            const Quat& q = *static_cast<const Quat*>(p);
            const float f[4] = {q.x, q.y, q.z, q.w};
            return components(f, 4, kComponentNames);
        }
        case TypeKind::Color: {
            const Color& c = *static_cast<const Color*>(p);
            const float f[4] = {c.r, c.g, c.b, c.a};
            return components(f, 4, kColorNames);
        }
        case TypeKind::Text:
            if (required_ && static_cast<const std::string*>(p)->empty()) return "must not be empty";
            return "";
        case TypeKind::List:
        case TypeKind::Array: {
            const size_t n = type.ops().size(p);
            void* mp = const_cast<void*>(p);
            for (size_t i = 0; i < n; ++i) {
                // The same rule goes down to the elements, so an empty list passes even a Required
                // rule.
                std::string why = Check(*type.element(), type.ops().at(mp, i));
                if (!why.empty()) return "element [" + std::to_string(i) + "] " + why;
            }
            return "";
        }
        case TypeKind::SharedRecord:
        case TypeKind::AssetRef:
            if (required_ && !type.ops().sharedGet(p)) return "is required, got null";
            return "";
        default:
            // References are resolved after the file was read: the reader checks those by their JSON.
            return "";
    }
}

}  // namespace eng
