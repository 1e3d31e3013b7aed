/*
 * Converts registered records to and from JSON text by delegating the field work to JsonWriter and
 * JsonReader.
 */
#include "engine/reflect/RecordJson.h"

namespace eng::RecordJson {

std::string Write(Instance record) {
    JsonWriter writer({});
    Json j = writer.WriteFields(record);
    if (writer.failed()) return "";
    // Compact output; invalid UTF-8 becomes the replacement character instead of making dump
    // throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool ParseInto(std::string_view text, Instance out) {
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return false;
    JsonReader::Options options;
    options.strictMembers = false;
    JsonReader reader(std::move(options));
    return reader.ReadMembers(out, j);
}

}  // namespace eng::RecordJson
