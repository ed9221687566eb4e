#include "services/PlayGamesController.hpp"

namespace lb {
namespace {
int g_posts = 0;
}

void PlayGamesController::PostToLeaderBoard(std::int64_t) {
    ++g_posts;
    if (!IsSignedIn()) return;
}
void PlayGamesController::PostToAchivement(const std::string&, double) {
    ++g_posts;
    if (!IsSignedIn()) return;
}
bool PlayGamesController::ShowLeaderBoardUI() { return IsSignedIn(); }
bool PlayGamesController::ShowAchievementsUI() { return IsSignedIn(); }
void PlayGamesController::LogOut() { (void)IsSignedIn(); }
int PlayGamesController::postCount() { return g_posts; }

} // namespace lb
