/*
 * Converts a Value from the kind it holds to the bool, number, text or vector type a caller asks
 * for. Each conversion looks at the active alternative of v_ through kind() or std::get_if, writes
 * the caller's output and reports success as a bool. Text bound for a number goes through the
 * parsing helpers here and, for int, on to the same rounding that floats use. kind() is the
 * variant's index cast to ValueKind, so the enum and the alternatives of v_ must stay in the same
 * order.
 */
#include "engine/reflect/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "engine/core/StringUtil.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

bool RoundHalfToEven(double x, int& out) {
    if (!std::isfinite(x)) return false;
    double f = std::floor(x);
    // floor goes towards minus infinity, so frac is in [0, 1) for negatives too: -2.5 gives f = -3
    // and frac = 0.5, and since -3 is odd the result is -2.
    double frac = x - f;
    double r = f;
    if (frac > 0.5)
        r = f + 1;
    else if (frac == 0.5)
        r = std::fmod(f, 2.0) == 0.0 ? f : f + 1;
    // Tested after rounding, because rounding can leave the range: 2147483647.5 becomes 2147483648
    // and fails. The test must precede the cast, which is undefined for a value that int can't
    // hold.
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    out = static_cast<int>(r);
    return true;
}

HandleTarget* Value::ref() const {
    // get_if gives null for another kind, so this can be called on any Value without checking
    // kind() first.
    const auto* h = std::get_if<Handle<HandleTarget>>(&v_);
    return h ? h->get() : nullptr;
}

bool Value::ToBool(bool& out) const {
    switch (kind()) {
        case ValueKind::Bool:
            out = std::get<bool>(v_);
            return true;
        case ValueKind::Int:
            out = std::get<int>(v_) != 0;
            return true;
        case ValueKind::Float:
            out = std::get<float>(v_) != 0.0f;
            return true;
        case ValueKind::Text:
            return TryParseBool(std::get<std::string>(v_), out);
        // None, vectors, masks, references and assets have no truth value here; a live reference
        // fails rather than giving true.
        default:
            return false;
    }
}

namespace {
// Text to float, accepting "." and the engine's decimal separator.
bool ParseFloatText(const std::string& s, float& out) {
    if (TryParseFloat(s, out)) return true;
    char sep = DecimalSeparator();
    // Without a separator to replace, a second attempt would parse the same text again.
    if (sep == '.' || s.find(sep) == std::string::npos) return false;
    std::string t = s;
    for (char& c : t)
        if (c == sep) c = '.';
    return TryParseFloat(t, out);
}

// Text to a finite double, with '.' or the engine's decimal separator.
bool ParseNumberText(const std::string& s, double& out) {
    std::string t(Trim(s));
    const char sep = DecimalSeparator();
    if (sep != '.')
        for (char& c : t)
            if (c == sep) c = '.';
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double d = std::strtod(t.c_str(), &end);
    // The end check refuses trailing characters such as "2.5x"; isfinite refuses "inf" and "nan",
    // which strtod accepts.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(d)) return false;
    out = d;
    return true;
}

std::string Fixed2(float v) {
    return FormatFixed(v, 2);
}

// "(a, b, c)" with two decimals each.
std::string Tuple(std::initializer_list<float> values) {
    std::string s = "(";
    for (float v : values) {
        // A size above 1 means that a number already follows the "(", so the first one gets no
        // comma.
        if (s.size() > 1) s += ", ";
        s += Fixed2(v);
    }
    s += ')';
    return s;
}
}  // namespace

bool Value::ToInt(int& out) const {
    switch (kind()) {
        case ValueKind::Bool:
            out = std::get<bool>(v_) ? 1 : 0;
            return true;
        case ValueKind::Int:
            out = std::get<int>(v_);
            return true;
        case ValueKind::Float:
            return RoundHalfToEven(std::get<float>(v_), out);
        case ValueKind::Text: {
            const std::string& s = std::get<std::string>(v_);
            // Plain whole numbers finish here; only text that TryParseInt refuses goes on to the
            // double path.
            if (TryParseInt(s, out)) return true;
            // "2.5" written to an int: parse as a number (in double precision, so large whole
            // numbers stay exact), then round half to even.
            double d = 0;
            return ParseNumberText(s, d) && RoundHalfToEven(d, out);
        }
        default:
            return false;
    }
}

bool Value::ToFloat(float& out) const {
    switch (kind()) {
        case ValueKind::Bool:
            out = std::get<bool>(v_) ? 1.0f : 0.0f;
            return true;
        case ValueKind::Int:
            // Above 2^24 a float can't hold every int: 16777217 becomes 16777216.
            out = static_cast<float>(std::get<int>(v_));
            return true;
        case ValueKind::Float:
            out = std::get<float>(v_);
            return true;
        case ValueKind::Text:
            return ParseFloatText(std::get<std::string>(v_), out);
        default:
            return false;
    }
}

bool Value::ToText(std::string& out) const {
    // Only None fails; an empty reference still succeeds, with "" as its text.
    if (kind() == ValueKind::None) return false;
    out = ToString();
    return true;
}

std::string Value::ToString() const {
    switch (kind()) {
        case ValueKind::None:
            return "";
        case ValueKind::Bool:
            return std::get<bool>(v_) ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(std::get<int>(v_));
        case ValueKind::Float:
            // Two decimals lose precision, so 1.234f doesn't survive a trip through text.
            return Fixed2(std::get<float>(v_));
        case ValueKind::Text:
            return std::get<std::string>(v_);
        case ValueKind::Vec2: {
            const Vec2& v = std::get<Vec2>(v_);
            return Tuple({v.x, v.y});
        }
        case ValueKind::Vec3: {
            const Vec3& v = std::get<Vec3>(v_);
            return Tuple({v.x, v.y, v.z});
        }
        case ValueKind::Quat: {
            const Quat& q = std::get<Quat>(v_);
            return Tuple({q.x, q.y, q.z, q.w});
        }
        case ValueKind::Color: {
            const Color& c = std::get<Color>(v_);
            return Tuple({c.r, c.g, c.b, c.a});
        }
        case ValueKind::LayerMask:
            return std::to_string(std::get<LayerMask>(v_).bits);
        case ValueKind::Ref: {
            HandleTarget* t = ref();
            // Covers both a null reference and one whose target has been destroyed.
            if (!t) return "";
            if (auto* o = dynamic_cast<SceneObject*>(t)) return o->name();
            if (auto* tr = dynamic_cast<Transform*>(t)) return tr->object().name();
            if (auto* c = dynamic_cast<Component*>(t)) return c->name();
            return "";
        }
        case ValueKind::Asset: {
            const AssetValue& a = std::get<AssetValue>(v_);
            return a.type ? a.type->name() : "";
        }
    }
    // Every ValueKind returns above, so this is reached only if v_ has lost its value to an
    // exception during assignment.
    return "";
}

namespace {
// T is deduced from the caller's output, which thereby picks the alternative to look for. A Vec2
// is never widened to a Vec3, and out is written only on a match.
template <class T, class V>
bool SameKind(const V& v, T& out) {
    const T* p = std::get_if<T>(&v);
    if (!p) return false;
    out = *p;
    return true;
}
}  // namespace

bool Value::ToVec2(Vec2& out) const {
    return SameKind(v_, out);
}
bool Value::ToVec3(Vec3& out) const {
    return SameKind(v_, out);
}
bool Value::ToQuat(Quat& out) const {
    return SameKind(v_, out);
}
bool Value::ToColor(Color& out) const {
    return SameKind(v_, out);
}
bool Value::ToLayerMask(LayerMask& out) const {
    return SameKind(v_, out);
}

}  // namespace eng
