// JSON text parsed for files that come from outside the program (content files), stricter than
// nlohmann's own parse and never throwing.
//
// Decides what a file may hold beyond the JSON grammar:
//   - values nested deeper than a limit (arrays and objects together) are refused while parsing,
//     before anything walks the tree recursively (copies, dumps, the content readers);
//   - an object naming the same key twice is refused (nlohmann would keep the last one silently);
//   - a number too large for a double (1e400) is refused like a syntax error, not thrown.
// The failure names the line (counted from 1; 0 when the parser does not know it) and, for
// duplicate keys, the member path of the object holding them ("root.components[0].fields").
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/reflect/JsonIO.h"

namespace eng {

struct JsonTextError {
    int line = 0;
    std::string member;   // the member path of the offending value, "" when unknown or at the top
    std::string message;  // "values are nested more than 1000 deep", "duplicate key 'MaxHP'", ...
};

struct JsonTextOptions {
    int maxDepth = 1000;
    // Files the program writes itself and reads back (the preference store) keep the last of a
    // duplicated key, as they always did, instead of refusing the whole file.
    bool lastDuplicateWins = false;
};

// What an exception thrown while reading outside data says, without nlohmann's
// "[json.exception.type_error.302] " prefix.
std::string ExceptionMessage(const std::exception& e);

// Parses `text` into `out`; false with `error` filled when it is refused (`out` is then null).
bool ParseJsonText(std::string_view text, Json& out, JsonTextError& error, JsonTextOptions options = {});

}  // namespace eng
