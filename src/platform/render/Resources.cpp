/*
 * Turns resource paths into shared sprites and clips, reading sheet JSON and sound files below the
 * asset directory on first request and answering from two maps afterwards. Misses are stored as
 * well, so a missing resource is looked for once. LoadSprite goes through LoadAllSprites, and
 * SheetImages lists what that has stored. A sheet with a wrong field throws ContentError and is
 * not stored, so asking again reads the file again.
 */
#include "platform/render/Resources.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"
#include "platform/audio/ClipLength.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace lb::Resources {
namespace {
std::map<std::string, std::vector<SpriteRef>> g_sheets;
std::map<std::string, AudioClipRef> g_clips;

// The maps are keyed by resource path without this directory, so a stored result outlives a change
// of engine until ClearCache.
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
    // With exceptions off, broken JSON comes back as a discarded value. The tests below run in
    // this order because looking up a missing key in a const object is undefined.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Line(file + ": field \"sprites\": expected a list of sprites");
        g_sheets[resourcePath] = out;
        return out;
    }
    // A sheet is content: a value of the wrong kind or a size that cannot be drawn is an
    // error naming the sheet, the sprite and the field, not whatever scene first uses it.
    auto fail = [&file](const std::string& sprite, const std::string& field, const std::string& what) {
        if (sprite.empty()) throw ContentError(file + ": field \"" + field + "\": " + what);
        throw ContentError(file + ": object \"" + sprite + "\": field \"" + field + "\": " + what);
    };
    auto positive = [&](const nlohmann::json& v, const std::string& sprite, const char* field) {
        // Checked after conversion to float: 1e39 is a valid JSON number but becomes infinite, and
        // 1e-60 becomes 0.
        float f = 0;
        if (!v.is_number() || !std::isfinite(f = v.get<float>()) || f <= 0)
            fail(sprite, field, "expected a number above 0, got " + v.dump());
        return f;
    };
    auto whole = [&](const nlohmann::json& s, const std::string& sprite, const char* field, int least) {
        const auto it = s.find(field);
        // An absent field gives 0 whatever the least is; only a written value is range checked, up
        // to 65536 inclusive. 3.0 is refused, as it is not stored as an integer.
        if (it == s.end()) return 0;
        if (!it->is_number_integer() || it->get<long long>() < least || it->get<long long>() > 1 << 16)
            fail(sprite, field, "expected a whole number of pixels of at least " + std::to_string(least) +
                                    ", got " + it->dump());
        return static_cast<int>(it->get<long long>());
    };
    const float ppu = j.contains("pixelsPerUnit") ? positive(j["pixelsPerUnit"], "", "pixelsPerUnit") : 10.0f;
    int index = 0;
    for (const auto& s : j["sprites"]) {
        const std::string where = "sprites[" + std::to_string(index) + "]";
        if (!s.is_object()) fail(where, "sprites", "expected an object, got " + s.dump());
        auto sp = std::make_shared<Sprite>();
        sp->name = resourcePath + "_" + std::to_string(index);
        if (const auto n = s.find("name"); n != s.end()) {
            if (!n->is_string()) fail(where, "name", "expected a text, got " + n->dump());
            sp->name = n->get<std::string>();
        }
        sp->sheet = resourcePath;
        // Each entry is either pushed or ends the load by throwing, so index equals the sprite's
        // position in the list, which "sheet#index" relies on.
        sp->index = index++;
        sp->x = whole(s, sp->name, "x", 0);
        sp->y = whole(s, sp->name, "y", 0);
        sp->w = whole(s, sp->name, "w", 1);
        sp->h = whole(s, sp->name, "h", 1);
        if (const auto pv = s.find("pivot"); pv != s.end()) {
            if (!pv->is_array() || pv->size() != 2 || !(*pv)[0].is_number() || !(*pv)[1].is_number())
                fail(sp->name, "pivot", "expected [x, y], got " + pv->dump());
            sp->pivot = {(*pv)[0].get<float>(), (*pv)[1].get<float>()};
        }
        sp->pixelsPerUnit = s.contains("pixelsPerUnit") ? positive(s["pixelsPerUnit"], sp->name, "pixelsPerUnit") : ppu;
        sp->imagePath = Root() + resourcePath + ".png";
        out.push_back(std::move(sp));
    }
    g_sheets[resourcePath] = out;
    return out;
}

// The last '#' wins over any ':'. "ui/icons#3" gives the fourth sprite of "ui/icons", and a
// reference with neither mark gives the first sprite. Text without digits after '#' reads as 0; a
// negative or too large index gives null.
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
        // Of sprites sharing a name, the first in the list is returned.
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
            // Without a slash, find_last_of gives npos, and adding 1 wraps to 0: the whole path is
            // the name.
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

// The sprites of one sheet share an image, so the first speaks for all; missing sheets are stored
// empty and are skipped.
std::vector<std::string> SheetImages() {
    std::vector<std::string> images;
    for (const auto& [path, sprites] : g_sheets)
        if (!sprites.empty()) images.push_back(sprites.front()->imagePath);
    return images;
}

// Sprites already handed out stay alive through their references; loading the sheet again makes
// new objects that do not compare equal to them.
void ClearCache() {
    g_sheets.clear();
    g_clips.clear();
}

} // namespace lb::Resources
