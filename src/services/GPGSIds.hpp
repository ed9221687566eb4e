#pragma once
// The identifiers registered with the online game service: one leaderboard, the
// achievements and a test event. Their values are configuration issued by the service, read
// from assets/settings/gpgs.json ({"achievement_first_level_completed": "...", ...}); an
// identifier the file does not give keeps its own name, so calls stay traceable signed out.
#include <string>
#include <vector>

namespace lb {

class GPGSIds {
public:
    static const std::string& leaderboard_total_score();
    static const std::string& achievement_first_level_completed();
    static const std::string& achievement_10_niveles_completados();
    static const std::string& achievement_20_niveles_completados();
    static const std::string& achievement_30_niveles_completados();
    static const std::string& achievement_5_enemigos_vencidos();
    static const std::string& achievement_15_enemigos_vencidos();
    static const std::string& achievement_25_enemigos_vencidos();
    static const std::string& achievement_55_seales_wifi_recogidas();
    static const std::string& achievement_110_seales_wifi_recogidas();
    static const std::string& achievement_215_seales_wifi_recogidas();
    static const std::string& achievement_330_seales_wifi_recogidas();
    static const std::string& achievement_455_seales_wifi_recogidas();
    static const std::string& event_evento_de_prueba();

    // The names of the achievement constants, in declaration order (for the views).
    static const std::vector<std::string>& AchievementNames();

    // The value for a constant's name, from the settings file or the name itself.
    static const std::string& Get(const std::string& name);
};

} // namespace lb
