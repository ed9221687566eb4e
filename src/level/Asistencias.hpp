#pragma once
// The assist options a player may turn on (off by default): a battery that drains at half
// speed, and no health lost to hazards or enemies. They live in the preferences and are read
// at each use, so a change made in the options screen applies at once. A level finished with
// an assist still advances the profile but posts nothing to the leaderboard or achievements.
namespace lb {

class Asistencias {
public:
    static constexpr const char* kPrefBateriaLenta = "AsistenciaBateriaLenta";
    static constexpr const char* kPrefSinDanio = "AsistenciaSinDanio";
    // How much slower the battery drains with its assist on.
    static constexpr float kFactorBateriaLenta = 2.0f;

    static bool BateriaLenta();
    static bool SinDanio();
    static void SetBateriaLenta(bool on);
    static void SetSinDanio(bool on);
};

} // namespace lb
