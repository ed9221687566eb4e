/*
 * Turns JSON text into a shared document and offers the checks that content code makes on its
 * values. A file goes from LoadJsonDocument to ParseJsonDocument, which measures the bracket depth
 * before the parser runs and turns a parse failure into a ContentError naming the file. The
 * helpers for single values report a wrong kind or range by returning false, so the caller words
 * the error.
 */
#include "platform/content/JsonDocument.hpp"

#include "platform/Fields.hpp"
#include "platform/TextFile.hpp"

#include <cmath>
#include <limits>

namespace lb {

// Bracket depth outside strings; the parser itself never sees deeper input.
int JsonNesting(const std::string& text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // A backslash shields just the next character, so an escaped quote does not end the
            // string and the brackets after it stay uncounted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    // For {"a": [1, "[["]} this is 2: the brackets inside the text do not count.
    return deepest;
}

JsonDocumentRef ParseJsonDocument(const std::string& text, std::string file) {
    if (JsonNesting(text) > kMaxJsonNesting)
        throw ContentError(file + ": nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    auto doc = std::make_shared<JsonDocument>();
    // The name has moved into the document, so the handler below must take it from doc->file.
    doc->file = std::move(file);
    try {
        doc->root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text names the byte and what it expected; drop its "[json.exception...]" tag.
        std::string what = e.what();
        if (const auto tag = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
            what = what.substr(tag + 2);
        throw ContentError(doc->file + ": not valid JSON: " + what);
    }
    return doc;
}

JsonDocumentRef LoadJsonDocument(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(path, &why);
    if (!text) throw ContentError(path + ": cannot be read: " + why);
    return ParseJsonDocument(*text, path);
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // 1e39 is finite as a double but above the largest float (about 3.4e38), so it is refused and
    // out keeps its value.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Slots past the list's size are left alone, so callers preset their defaults there. After a false
// return the leading slots may already be overwritten.
bool JsonFloats(const nlohmann::json& j, std::size_t minSize, std::size_t maxSize, float* out) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!JsonToFloat(j[i], out[i])) return false;
    return true;
}

std::string JsonKindName(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "a list";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::boolean:
        return "true/false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "a number";
    default:
        return "an unknown value";
    }
}

} // namespace lb
