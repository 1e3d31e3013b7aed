// Values of registered types read from and written to JSON (nlohmann ordered_json, which keeps
// member order).
//
// Forms: bool, number, string; an enumeration by name (an integer value is accepted on reading);
// Vec2/Vec3 as [x, y(, z)]; Quat as [x, y, z, w] (or {"euler": [x, y, z]} in degrees on reading);
// Color as [r, g, b(, a)]; LayerMask as its integer bits; lists and arrays as arrays; records as
// objects of members by field name in declaration order, inherited fields first; a shared record as
// an object or null (or an asset reference, always for types loaded as assets, see
// TypeDesc::loadsAsAsset); a callback list as an array of calls (BoundCallList.h); infinite floats
// as "Infinity"/"-Infinity" (read only for members whose rule allows them). References (objects, components,
// assets) go through the caller's hooks; without a hook only null is accepted. Ints must be JSON integers;
// floats accept any number.
//
// The reader records the first failure with the member path where it happened ("Links[2].name") and
// stops; the value being read is then partly written and meant to be thrown away (readers always
// read into a new value). It writes nothing to the log; it throws only what the values' own code
// throws (callers reading outside data catch that, AssetLibrary.h).
//
// Members' rules (FieldRule.h) are checked as each member is read, the record's own rules
// (TypeInfo::Ordered, Check) once all its members are: a broken rule fails, or with WarnOnly adds
// a warning (warnings()) and keeps the value. Defaults that apply everywhere: floats are finite, a
// rotation has a non-zero length, colour components lie between 0 and kMaxColor.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

struct BoundCall;

using Json = nlohmann::ordered_json;

// A JSON type name for messages ("a string", "an array"...).
std::string DescribeJson(const Json& j);

class JsonReader {
public:
    struct Options {
        // Members that name no field or writable property are an error (content files); otherwise
        // they are skipped (stored records, which may come from another version).
        bool strictMembers = true;
        // A reference to a scene object or component: `json` is the non-null value, `type` the
        // handle's type and `handle` its address. Returns false after calling Fail.
        std::function<bool(JsonReader&, const Json& json, const TypeDesc& type, void* handle)> reference;
        // An asset reference (`type` is the shared pointer's type, `ptr` its address).
        std::function<bool(JsonReader&, const Json& json, const TypeDesc& type, void* ptr)> asset;
        // A string a Names rule asks to resolve against the name list `kind` (null: not checked).
        std::function<void(JsonReader&, const std::string& kind, const std::string& value, bool warnOnly)>
            name;
        // The names a record just read offers (TypeInfo::NameList).
        std::function<void(const std::string& kind, std::vector<std::string> names)> nameList;
    };

    struct Warning {
        std::string member;  // the member path, as errorMember()
        std::string message;
    };
    // Colour components above this are a typing mistake, not a bright light.
    static constexpr float kMaxColor = 16;

    explicit JsonReader(Options options) : options_(std::move(options)) {}

    // The hooks, for a caller that replaces one after construction.
    Options& options() { return options_; }

    // Reads a value of `type` at `p`. False after the first failure.
    bool Read(const TypeDesc& type, void* p, const Json& j);
    // Reads an object's members into an instance (fields, then writable properties by name).
    bool ReadMembers(Instance target, const Json& j);

    // Records a failure at the current member path (the first one wins).
    void Fail(std::string message);
    // Records a warning at the current member path; reading goes on.
    void Warn(std::string message);
    const std::vector<Warning>& warnings() const { return warnings_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // The member path where the failure happened ("" at the top).
    const std::string& errorMember() const { return errorMember_; }
    std::string memberPath() const;

    // Member path bookkeeping, for callers reading members themselves.
    void PushMember(std::string name) { path_.push_back(std::move(name)); }
    void PopMember() { path_.pop_back(); }

private:
    bool ReadNumber(const Json& j, double& out);
    bool ReadCall(const BoundCallListBase& list, BoundCall& call, const Json& j);
    // A member's value read (at `p`, from `j`) against its rule; false after Fail.
    bool Keeps(const FieldRule& rule, const TypeDesc& type, const void* p, const Json* j);
    // The record's own rules once its members were read.
    bool KeepsRecordRules(Instance target, const Json& j);
    Options options_;
    const FieldRule* rule_ = nullptr;  // the rule of the member being read
    std::vector<Warning> warnings_;
    std::vector<std::string> path_;
    bool failed_ = false;
    std::string error_;
    std::string errorMember_;
    static constexpr int kMaxDepth = 256;
    int depth_ = 0;
};

class JsonWriter {
public:
    struct Options {
        // The JSON of a set reference (null is written without asking); nullopt after calling Fail.
        std::function<std::optional<Json>(JsonWriter&, const TypeDesc& type, HandleTarget& target)> reference;
        std::function<std::optional<Json>(JsonWriter&, const TypeDesc& type,
                                          const std::shared_ptr<const void>& asset)>
            asset;
    };

    explicit JsonWriter(Options options) : options_(std::move(options)) {}

    Json Write(const TypeDesc& type, const void* p);
    // An object of the instance's fields (inherited first), by name in declaration order.
    Json WriteFields(Instance source);

    void Fail(std::string message);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const std::string& errorMember() const { return errorMember_; }

private:
    Json WriteCall(const BoundCallListBase& list, const BoundCall& call);
    Options options_;
    std::vector<std::string> path_;
    bool failed_ = false;
    std::string error_;
    std::string errorMember_;
};

// A float as the shortest decimal that reads back as the same float (0.1f is written 0.1).
Json FloatToJson(float v);

}  // namespace eng
