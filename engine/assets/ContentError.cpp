/*
 * Joins what is known of a problem into one line; an unknown line number, object or field is left
 * out.
 */
#include "engine/assets/ContentError.h"

namespace eng {

std::string ContentError::ToString() const {
    std::string s = "file '" + file + "'";
    if (line > 0) s += ", line " + std::to_string(line);
    if (!object.empty()) s += ", object '" + object + "'";
    if (!field.empty()) s += ", field '" + field + "'";
    return s + ": " + message;
}

}  // namespace eng
