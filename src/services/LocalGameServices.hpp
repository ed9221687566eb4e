#pragma once
// The game-services client of this platform, kept on this machine: the player signs in to
// a local account (the operating-system user); the leaderboard keeps the best score per
// profile name and the achievements their progress, both in files of the data directory;
// the cloud saved games stand in its cloud/ folder (CloudSavedGames).
//
// Signing in is refused when LASTBAR_SERVICES=off is set in the environment or the
// preference "GameServicesSignIn" holds 0: the game then runs signed out, and nothing is
// stored. Every write is atomic (temporary file, sync, rename), like the profiles.
#include "services/CloudSavedGames.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lb {

class LocalGameServices {
public:
    static constexpr const char* kSignInPreference = "GameServicesSignIn";
    static constexpr const char* kEnvironmentSwitch = "LASTBAR_SERVICES";

    // Files under `dataDir`: services/leaderboards.json, services/achievements.json, cloud/.
    explicit LocalGameServices(std::string dataDir);

    // Whether this machine lets the player sign in at all (environment and preference).
    static bool SignInAllowed();
    // The local account's name: the operating-system user.
    static std::string LocalAccountName();

    bool IsAuthenticated() const { return signedIn_; }
    const std::string& userName() const { return user_; }
    // Signs the local user in unless signing in is refused; the callback gets the outcome.
    void Authenticate(const std::function<void(bool)>& onDone);

    // Reports; each callback gets whether the report was stored. Signed out, nothing is
    // stored and the callback gets false.
    // A leaderboard keeps each player's best score: a lower one is accepted and changes nothing.
    void ReportScore(std::int64_t score, const std::string& leaderboard, const std::string& player,
                     const std::function<void(bool)>& onDone);
    // Progress in percent (clamped to 0..100); it never goes down, and 100 unlocks.
    void ReportProgress(const std::string& achievement, double progress, const std::function<void(bool)>& onDone);

    struct ScoreEntry {
        std::string player;
        std::int64_t score = 0;
    };
    // Best first; equal scores by name.
    std::vector<ScoreEntry> Scores(const std::string& leaderboard) const;
    struct AchievementState {
        double progress = 0; // percent
        bool unlocked() const { return progress >= 100.0; }
    };
    // The stored progress of an achievement (zero when never reported).
    AchievementState Achievement(const std::string& achievement) const;

    // The in-game views (ServicesView) over the current scene. False, and nothing opens,
    // while signed out.
    bool ShowLeaderboardUI(const std::string& leaderboard);
    bool ShowAchievementsUI();

    CloudSavedGames& savedGames() { return cloud_; }

private:
    bool WriteJson(const std::string& path, const std::string& text, std::string& error) const;
    std::string leaderboardsPath() const;
    std::string achievementsPath() const;

    std::string dataDir_;
    std::string user_;
    bool signedIn_ = false;
    CloudSavedGames cloud_;
};

} // namespace lb
