#include "engine/reflect/JsonText.h"

#include <unordered_set>
#include <vector>

namespace eng {

namespace {

// The line of byte `offset` (1-based), counting the newlines before it.
int LineAt(std::string_view text, size_t offset) {
    int line = 1;
    size_t end = std::min(offset, text.size());
    for (size_t i = 0; i + 1 < end; ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Where the nesting first goes past `limit`: the byte just after that bracket (text.size() if never).
size_t DeepestOffset(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// nlohmann's text without its "[json.exception.parse_error.101] parse error at line 4, column 3: ".
std::string PlainMessage(const std::string& what) {
    std::string s = what;
    if (!s.empty() && s.front() == '[') {
        size_t close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    if (s.rfind("parse error", 0) == 0) {
        size_t colon = s.find(": ");
        if (colon != std::string::npos) s.erase(0, colon + 2);
    }
    return s;
}

// Builds the tree as nlohmann's DOM parser does, refusing depth and duplicate keys on the way.
class BoundedDomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    BoundedDomBuilder(Json& root, std::string_view text, JsonTextOptions options, JsonTextError& error)
        : root_(root), text_(text), options_(options), error_(error) {}

    bool null() { return Put(Json(nullptr)) != nullptr; }
    bool boolean(bool v) { return Put(Json(v)) != nullptr; }
    bool number_integer(number_integer_t v) { return Put(Json(v)) != nullptr; }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)) != nullptr; }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)) != nullptr; }
    bool string(string_t& v) { return Put(Json(std::move(v))) != nullptr; }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object(), false); }
    bool start_array(std::size_t) { return Open(Json::array(), true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(string_t& k) {
        Frame& f = frames_.back();
        if (!f.keys.insert(k).second) {
            if (options_.lastDuplicateWins) {
                f.value->erase(k);  // rare: the linear search is fine
                f.key = std::move(k);
                return true;
            }
            error_.member = Path();
            error_.message = "duplicate key '" + k + "'";
            return false;
        }
        f.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        error_.line = LineAt(text_, position);
        error_.member.clear();
        error_.message = "malformed JSON: " + PlainMessage(ex.what());
        return false;
    }

private:
    struct Frame {
        Json* value;
        bool isArray;
        size_t index = 0;  // arrays: elements so far
        std::string key;   // objects: the key of the value that comes next
        std::unordered_set<std::string> keys;
    };

    // Adds a value where the parser stands: the root, an array's next element or an object's member.
    Json* Put(Json v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = frames_.back();
        if (f.isArray) {
            ++f.index;
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        // The key is known to be new: append without the ordered map's linear search.
        auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
            f.value->get_ref<Json::object_t&>());
        members.emplace_back(f.key, std::move(v));
        return &members.back().second;
    }

    bool Open(Json v, bool isArray) {
        if (static_cast<int>(frames_.size()) >= options_.maxDepth) {
            error_.line = LineAt(text_, DeepestOffset(text_, options_.maxDepth));
            error_.member.clear();
            error_.message = "values are nested more than " + std::to_string(options_.maxDepth) + " deep";
            return false;
        }
        Json* at = Put(std::move(v));
        frames_.push_back(Frame{at, isArray, 0, {}, {}});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    // "fields.Weapons[0]": the member path of the innermost open value.
    std::string Path() const {
        std::string out;
        for (size_t i = 1; i < frames_.size(); ++i) {
            const Frame& parent = frames_[i - 1];
            if (parent.isArray) {
                out += '[';
                out += std::to_string(parent.index - 1);
                out += ']';
            } else {
                if (!out.empty()) out += '.';
                out += parent.key;
            }
        }
        return out;
    }

    Json& root_;
    std::string_view text_;
    JsonTextOptions options_;
    JsonTextError& error_;
    std::vector<Frame> frames_;
};

}  // namespace

std::string ExceptionMessage(const std::exception& e) {
    return PlainMessage(e.what());
}

bool ParseJsonText(std::string_view text, Json& out, JsonTextError& error, JsonTextOptions options) {
    error = {};
    out = nullptr;
    BoundedDomBuilder builder(out, text, options, error);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The builder itself only throws when memory runs out.
        error.line = 0;
        error.message = std::string("cannot read the JSON: ") + e.what();
        ok = false;
    }
    if (!ok) {
        if (error.message.empty()) error.message = "malformed JSON";
        out = nullptr;
    }
    return ok;
}

}  // namespace eng
