#include "platform/render/Resources.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"
#include "platform/audio/ClipLength.hpp"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace lb::Resources {
namespace {
std::map<std::string, std::vector<SpriteRef>> g_sheets;
std::map<std::string, AudioClipRef> g_clips;

std::string Root() {
    return (Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir()) + "/resources/";
}
} // namespace

std::vector<SpriteRef> LoadAllSprites(const std::string& resourcePath) {
    if (auto it = g_sheets.find(resourcePath); it != g_sheets.end()) return it->second;
    std::vector<SpriteRef> out;
    const std::string file = Root() + resourcePath + ".json";
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        Log::Line("Sprite sheet not found: " + resourcePath);
        g_sheets[resourcePath] = out;
        return out;
    }
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Line(file + ": field \"sprites\": expected a list of sprites");
        g_sheets[resourcePath] = out;
        return out;
    }
    const float ppu = j.value("pixelsPerUnit", 10.0f);
    int index = 0;
    for (const auto& s : j["sprites"]) {
        if (!s.is_object()) continue;
        auto sp = std::make_shared<Sprite>();
        sp->name = s.value("name", resourcePath + "_" + std::to_string(index));
        sp->sheet = resourcePath;
        sp->index = index++;
        sp->x = s.value("x", 0);
        sp->y = s.value("y", 0);
        sp->w = s.value("w", 0);
        sp->h = s.value("h", 0);
        if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2)
            sp->pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
        sp->pixelsPerUnit = s.value("pixelsPerUnit", ppu);
        sp->imagePath = Root() + resourcePath + ".png";
        out.push_back(std::move(sp));
    }
    g_sheets[resourcePath] = out;
    return out;
}

SpriteRef LoadSprite(const std::string& reference) {
    const auto hash = reference.rfind('#');
    const auto colon = reference.rfind(':');
    if (hash != std::string::npos) {
        const auto sheet = LoadAllSprites(reference.substr(0, hash));
        const int i = std::atoi(reference.c_str() + hash + 1);
        return (i >= 0 && static_cast<size_t>(i) < sheet.size()) ? sheet[static_cast<size_t>(i)] : nullptr;
    }
    if (colon != std::string::npos) {
        const std::string name = reference.substr(colon + 1);
        for (const auto& s : LoadAllSprites(reference.substr(0, colon)))
            if (s->name == name) return s;
        return nullptr;
    }
    const auto sheet = LoadAllSprites(reference);
    return sheet.empty() ? nullptr : sheet.front();
}

AudioClipRef LoadClip(const std::string& resourcePath) {
    if (auto it = g_clips.find(resourcePath); it != g_clips.end()) return it->second;
    AudioClipRef clip;
    for (const char* ext : {".wav", ".ogg"}) {
        const std::string file = Root() + resourcePath + ext;
        if (std::ifstream(file).good()) {
            auto c = std::make_shared<AudioClip>();
            c->name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
            c->path = file;
            c->length = MeasureClipLength(file); // from the header: known without a device
            clip = c;
            break;
        }
    }
    g_clips[resourcePath] = clip;
    return clip;
}

void ClearCache() {
    g_sheets.clear();
    g_clips.clear();
}

} // namespace lb::Resources
