/*
 * Keeps one process-wide list of layer names, ordered back to front, and turns a name into its
 * position in it. LoadFrom checks a settings file and passes the names to Set, which replaces the
 * list and the remembered position of "Default" together. IndexOf reads both, so a position
 * obtained before a Set may not match the list after it.
 */
#include "platform/render/SortingLayers.hpp"

#include "platform/Log.hpp"
#include "platform/TextFile.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace lb {

namespace {
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
int& DefaultIndex() {
    static int index = 0;
    return index;
}
} // namespace

void SortingLayers::Set(std::vector<std::string> backToFront) {
    // Guarantees that "Default" exists, since IndexOf falls back to it. Added at the back, it
    // shifts the others: {"A", "B"} becomes Default 0, A 1, B 2.
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
        backToFront.insert(backToFront.begin(), "Default");
    Layers() = std::move(backToFront);
    DefaultIndex() = static_cast<int>(std::find(Layers().begin(), Layers().end(), "Default") - Layers().begin());
}

bool SortingLayers::LoadFrom(const std::string& file, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        error = file + ": cannot be read";
        return false;
    }
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file + ": not a JSON object";
        return false;
    }
    // A file without the field is valid and leaves the current list alone.
    if (!j.contains("sortingLayers")) return true;
    const auto& list = j["sortingLayers"];
    if (!list.is_array()) {
        error = file + ": field \"sortingLayers\": expected a list of names";
        return false;
    }
    // Gathered apart, so a bad entry halfway leaves the list in use untouched.
    std::vector<std::string> names;
    for (const auto& n : list) {
        if (!n.is_string() || n.get<std::string>().empty()) {
            error = file + ": field \"sortingLayers\": expected a list of names";
            return false;
        }
        names.push_back(n.get<std::string>());
    }
    Set(std::move(names));
    return true;
}

const std::vector<std::string>& SortingLayers::names() { return Layers(); }

int SortingLayers::IndexOf(std::string_view name) {
    if (name.empty()) return DefaultIndex();
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    // Outlives calls to Set, so a name is logged once per run.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Line("Sorting layer not found: " + std::string(name) + " (drawn on Default)");
    return DefaultIndex();
}

} // namespace lb
