/*
 * Turns the names of game-service entries into the identifiers registered for them in a JSON
 * settings file. The accessors generated at the end go through Get, which looks the name up in the
 * file's values and falls back to the name itself. Values and answers are kept for the life of the
 * program, so an edit to the file after the first lookup shows only at the next start.
 */
#include "services/GPGSIds.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"

#include <map>
#include <nlohmann/json.hpp>

namespace lb {

namespace {
const std::map<std::string, std::string>& Settings() {
    // The lambda runs once, on the first call. A missing or unreadable file leaves an empty map
    // that is kept, so the read is not tried again.
    static const std::map<std::string, std::string> values = [] {
        std::map<std::string, std::string> out;
        const std::string dir = Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir();
        const std::string file = dir + "/settings/gpgs.json";
        const std::optional<std::string> text = ReadTextFile(file);
        if (!text) return out; // no registration yet: every identifier keeps its name
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Line(file + ": cannot be read as game-service identifiers");
            return out;
        }
        // Values that are not strings are skipped, so such an entry also answers with its own
        // name.
        for (const auto& [k, v] : j.items())
            if (v.is_string()) out[k] = v.get<std::string>();
        return out;
    }();
    return values;
}
} // namespace

// The returned reference stays valid through later calls: std::map does not move its elements on
// insertion, and nothing is erased from this one.
const std::string& GPGSIds::Get(const std::string& name) {
    static std::map<std::string, std::string> resolved;
    auto it = resolved.find(name);
    if (it == resolved.end()) {
        const auto& s = Settings();
        const auto v = s.find(name);
        it = resolved.emplace(name, v != s.end() ? v->second : name).first;
    }
    return it->second;
}

// The same twelve names have accessors below, so a new achievement needs an entry in both places.
// The leaderboard and the event are left out of this list.
const std::vector<std::string>& GPGSIds::AchievementNames() {
    static const std::vector<std::string> names = {
        "achievement_first_level_completed",    "achievement_10_niveles_completados",
        "achievement_20_niveles_completados",   "achievement_30_niveles_completados",
        "achievement_5_enemigos_vencidos",      "achievement_15_enemigos_vencidos",
        "achievement_25_enemigos_vencidos",     "achievement_55_seales_wifi_recogidas",
        "achievement_110_seales_wifi_recogidas", "achievement_215_seales_wifi_recogidas",
        "achievement_330_seales_wifi_recogidas", "achievement_455_seales_wifi_recogidas"};
    return names;
}

// #id makes the method's own name the lookup key: LB_GPGS_ID(leaderboard_total_score) defines a
// method that returns Get("leaderboard_total_score"). Renaming an accessor therefore also changes
// the key sought in the settings file.
#define LB_GPGS_ID(id)                                                                                                 \
    const std::string& GPGSIds::id() { return Get(#id); }
LB_GPGS_ID(leaderboard_total_score)
LB_GPGS_ID(achievement_first_level_completed)
LB_GPGS_ID(achievement_10_niveles_completados)
LB_GPGS_ID(achievement_20_niveles_completados)
LB_GPGS_ID(achievement_30_niveles_completados)
LB_GPGS_ID(achievement_5_enemigos_vencidos)
LB_GPGS_ID(achievement_15_enemigos_vencidos)
LB_GPGS_ID(achievement_25_enemigos_vencidos)
LB_GPGS_ID(achievement_55_seales_wifi_recogidas)
LB_GPGS_ID(achievement_110_seales_wifi_recogidas)
LB_GPGS_ID(achievement_215_seales_wifi_recogidas)
LB_GPGS_ID(achievement_330_seales_wifi_recogidas)
LB_GPGS_ID(achievement_455_seales_wifi_recogidas)
LB_GPGS_ID(event_evento_de_prueba)
#undef LB_GPGS_ID

} // namespace lb
