// What is wrong with a content file, said in one line: the file, the line where the JSON parser
// knows it, the object path inside the file, the field, and the problem.
#pragma once

#include <string>

namespace eng {

struct ContentError {
    std::string file;     // path under the content folder
    int line = 0;         // 0 when unknown
    std::string object;   // "Enemy/Gun/Muzzle", "" for the file as a whole
    std::string field;    // "HealthController.MaxHP", "transform.localPosition", "tag"
    std::string message;  // "expected a number, got a string"

    bool empty() const { return message.empty(); }
    // "file 'templates/Enemy.json', object 'Enemy/Gun', field 'HealthController.MaxHP': expected a
    // number, got a string"
    std::string ToString() const;
};

}  // namespace eng
