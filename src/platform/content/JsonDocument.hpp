#pragma once
// A parsed content file (scene, prefab). Objects built from it keep the document alive so
// that copies of them can be rebuilt from the same data later. Content code only: this
// header pulls in the JSON library.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace lb {

struct JsonDocument {
    std::string file; // as named in error messages
    nlohmann::json root;
};
using JsonDocumentRef = std::shared_ptr<const JsonDocument>;

// Deeper nesting than this is refused before parsing: no content needs it, and it keeps a
// hostile file from exhausting the stack.
constexpr int kMaxJsonNesting = 128;

// The deepest nesting of lists and objects in a JSON text, counted without parsing it.
int JsonNesting(const std::string& text);

// Parses text; throws ContentError "FILE: ..." on bad JSON or too deep nesting.
JsonDocumentRef ParseJsonDocument(const std::string& text, std::string file);
// Reads and parses a file; a missing or unreadable file is a ContentError too.
JsonDocumentRef LoadJsonDocument(const std::string& path);

// A finite number that fits a float.
bool JsonToFloat(const nlohmann::json& value, float& out);
// A list of minSize..maxSize such numbers into out[0..size).
bool JsonFloats(const nlohmann::json& value, std::size_t minSize, std::size_t maxSize, float* out);

// "an object", "a list", "a number"...: the kind of a value, for error messages.
std::string JsonKindName(const nlohmann::json& value);

} // namespace lb
