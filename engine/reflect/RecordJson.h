// JSON text of plain records through the type registry, for stored data such as the player record.
//
// Writing: one JSON object of the record's fields by field name, in declaration order (inherited
// fields first); ints as integers, floats as numbers, lists as arrays, nested records as objects.
// Records holding scene references or assets cannot be written (nothing names them outside a
// scene): writing fails.
//
// Parsing always makes a new record. Text "does not parse as the record" when it is not JSON, is not
// a JSON object, or has a member of the wrong type for the field of that name (a string where an
// int is declared, 2.5 for an int, a number for a list...). Members the record does not declare
// are skipped and missing ones keep the record's defaults, so a record stored by an older or newer
// version still reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/JsonIO.h"

namespace eng {

namespace RecordJson {

// The record's JSON text; "" when it holds a member that cannot be written.
std::string Write(Instance record);
// Into `out` (a default-constructed value of `type`); false when the text does not parse.
bool ParseInto(std::string_view text, Instance out);

template <class T>
std::string Write(const T& record) {
    return Write(Instance{const_cast<T*>(&record), TypeOf<T>()});
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    T record{};
    if (!ParseInto(text, Instance{&record, TypeOf<T>()})) return std::nullopt;
    return record;
}

}  // namespace RecordJson

}  // namespace eng
