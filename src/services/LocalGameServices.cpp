/*
 * Stores best scores and achievement progress as JSON files on this machine. Authenticate sets the
 * signed-in flag, which the report and view methods check first; Scores and Achievement read the
 * files without it. Neither store is cached: a report reads the whole file, compares, and rewrites
 * it only for an improvement. Callbacks run before the method that took them returns, and an empty
 * one is allowed.
 */
#include "services/LocalGameServices.hpp"

#include "platform/App.hpp"
#include "platform/AtomicFile.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"
#include "services/ServicesView.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

namespace lb {

namespace {
// A store file's object, or an empty one when it is missing or unreadable (logged).
nlohmann::json ReadStore(const std::string& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) return nlohmann::json::object();
    // With exceptions off, bad text comes back as a discarded value, which the next check catches.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Line(path + ": not a game-services store, starting it afresh");
        return nlohmann::json::object();
    }
    return j;
}
} // namespace

// cloud_ is built from dataDir_, not from the moved-from parameter; this relies on dataDir_ being
// declared before it.
LocalGameServices::LocalGameServices(std::string dataDir)
    : dataDir_(std::move(dataDir)), user_(LocalAccountName()), cloud_(dataDir_ + "/cloud") {}

bool LocalGameServices::SignInAllowed() {
    // Only the exact text "off" refuses; "OFF" or "0" does not.
    if (const char* e = std::getenv(kEnvironmentSwitch); e && std::string(e) == "off") return false;
    // A preference that was never set reads as 1 and allows signing in.
    if (Engine::HasCurrent() && Engine::Current().app().prefs().GetInt(kSignInPreference, 1) == 0) return false;
    return true;
}

std::string LocalGameServices::LocalAccountName() {
    // getpwuid gives null for a user with no account entry, hence the fallbacks.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    return "player";
}

void LocalGameServices::Authenticate(const std::function<void(bool)>& onDone) {
    // Evaluated on each call, so authenticating again after the preference went to 0 signs the
    // player out.
    signedIn_ = SignInAllowed();
    if (onDone) onDone(signedIn_);
}

std::string LocalGameServices::leaderboardsPath() const { return dataDir_ + "/services/leaderboards.json"; }
std::string LocalGameServices::achievementsPath() const { return dataDir_ + "/services/achievements.json"; }

bool LocalGameServices::WriteJson(const std::string& path, const std::string& text, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return WriteFileAtomically(path, text.data(), text.size(), error);
}

void LocalGameServices::ReportScore(std::int64_t score, const std::string& leaderboard, const std::string& player,
                                    const std::function<void(bool)>& onDone) {
    if (!signedIn_ || leaderboard.empty() || player.empty()) {
        if (onDone) onDone(false);
        return;
    }
    nlohmann::json store = ReadStore(leaderboardsPath());
    nlohmann::json& board = store[leaderboard];
    // Indexing adds a null for an unknown board; that, or a value of the wrong type, becomes an
    // empty object.
    if (!board.is_object()) board = nlohmann::json::object();
    const nlohmann::json& old = board[player];
    // With 500 stored, a report of 450 or 500 succeeds without touching the file and 600 replaces
    // it. A first report finds null here, so even 0 or a negative score is stored.
    if (old.is_number_integer() && old.get<std::int64_t>() >= score) {
        if (onDone) onDone(true);
        return;
    }
    board[player] = score;
    std::string error;
    const bool ok = WriteJson(leaderboardsPath(), store.dump(1), error);
    if (!ok) Log::Line("Leaderboard not stored: " + error);
    if (onDone) onDone(ok);
}

void LocalGameServices::ReportProgress(const std::string& achievement, double progress,
                                       const std::function<void(bool)>& onDone) {
    // Only NaN differs from itself; it is refused here because clamp would let it through.
    if (!signedIn_ || achievement.empty() || !(progress == progress)) {
        if (onDone) onDone(false);
        return;
    }
    progress = std::clamp(progress, 0.0, 100.0);
    nlohmann::json store = ReadStore(achievementsPath());
    nlohmann::json& entry = store[achievement];
    if (!entry.is_object()) entry = nlohmann::json::object();
    const nlohmann::json& old = entry["progress"];
    // Stored 40 and reported 25 keeps 40; a report of 130 was clamped to 100 above.
    if (old.is_number() && old.get<double>() >= progress) {
        if (onDone) onDone(true);
        return;
    }
    entry["progress"] = progress;
    std::string error;
    const bool ok = WriteJson(achievementsPath(), store.dump(1), error);
    if (!ok) Log::Line("Achievement not stored: " + error);
    if (onDone) onDone(ok);
}

std::vector<LocalGameServices::ScoreEntry> LocalGameServices::Scores(const std::string& leaderboard) const {
    std::vector<ScoreEntry> out;
    const nlohmann::json store = ReadStore(leaderboardsPath());
    const auto it = store.find(leaderboard);
    if (it == store.end() || !it->is_object()) return out;
    for (const auto& [name, v] : it->items())
        if (v.is_number_integer()) out.push_back({name, v.get<std::int64_t>()});
    // The name breaks ties, giving a fixed order: B 300, C 500, A 300 comes out as C, A, B.
    std::sort(out.begin(), out.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        return a.score != b.score ? a.score > b.score : a.player < b.player;
    });
    return out;
}

LocalGameServices::AchievementState LocalGameServices::Achievement(const std::string& achievement) const {
    const nlohmann::json store = ReadStore(achievementsPath());
    const auto it = store.find(achievement);
    if (it == store.end() || !it->is_object()) return {};
    const auto p = it->find("progress");
    if (p == it->end() || !p->is_number()) return {};
    // Clamped again because the file could hold a value outside the range.
    return {std::clamp(p->get<double>(), 0.0, 100.0)};
}

bool LocalGameServices::ShowLeaderboardUI(const std::string& leaderboard) {
    if (!signedIn_) return false;
    ServicesView::Open(*this, leaderboard);
    return true;
}

bool LocalGameServices::ShowAchievementsUI() {
    if (!signedIn_) return false;
    ServicesView::Open(*this, {});
    return true;
}

} // namespace lb
