#pragma once
// The game-services client wrapper as the rest of the game reaches it. Until an online
// client exists on this platform the player is never signed in, so every operation is the
// signed-out no-op (or false).
#include <cstdint>
#include <string>
#include <vector>

namespace lb {

class PlayGamesController {
public:
    static bool IsSignedIn() { return false; }
    static void PostToLeaderBoard(std::int64_t newScore);
    static void PostToAchivement(const std::string& achivement, double newScore);
    static bool ShowLeaderBoardUI();
    static bool ShowAchievementsUI();
    static void LogOut();
    // Calls seen, for tests of the callers.
    static int postCount();
    // Every post seen, signed in or not: the identifier (the leaderboard's for scores) and
    // the value, oldest first.
    struct PostSeen {
        std::string id;
        double value = 0;
    };
    static const std::vector<PostSeen>& postsSeen();
    static void ClearPostsSeen();
};

} // namespace lb
