#include "services/PlayGamesController.hpp"

#include "services/GPGSIds.hpp"

namespace lb {
namespace {
int g_posts = 0;
std::vector<PlayGamesController::PostSeen> g_seen;
void Seen(std::string id, double value) {
    if (g_seen.size() >= 256) g_seen.erase(g_seen.begin()); // a long run keeps only the recent ones
    g_seen.push_back({std::move(id), value});
}
} // namespace

void PlayGamesController::PostToLeaderBoard(std::int64_t newScore) {
    ++g_posts;
    Seen(GPGSIds::leaderboard_total_score(), static_cast<double>(newScore));
    if (!IsSignedIn()) return;
}
void PlayGamesController::PostToAchivement(const std::string& achivement, double newScore) {
    ++g_posts;
    Seen(achivement, newScore);
    if (!IsSignedIn()) return;
}
bool PlayGamesController::ShowLeaderBoardUI() { return IsSignedIn(); }
bool PlayGamesController::ShowAchievementsUI() { return IsSignedIn(); }
void PlayGamesController::LogOut() { (void)IsSignedIn(); }
int PlayGamesController::postCount() { return g_posts; }
const std::vector<PlayGamesController::PostSeen>& PlayGamesController::postsSeen() { return g_seen; }
void PlayGamesController::ClearPostsSeen() { g_seen.clear(); }

} // namespace lb
