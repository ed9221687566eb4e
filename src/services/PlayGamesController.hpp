#pragma once
// The game-services wrapper as the rest of the game reaches it: sign-in, the total-score
// leaderboard, achievement progress, the two views and the cloud saved game. The client is
// LocalGameServices, made once per run by the first controller. Every static operation is
// a no-op, or false, while the player is not signed in (or before any controller exists).
//
// The component lives on the object "PlayGamesController" of the menu scene, which
// survives scene loads; a second one brought by a later visit to the menu only retries the
// sign-in, then removes itself.
#include "platform/Behaviour.hpp"
#include "services/CloudSavedGames.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

class LocalGameServices;

class PlayGamesController final : public Behaviour {
public:
    static constexpr const char* SAVE_NAME = "Nombre partida";
    static constexpr const char* kFirstTimeKey = "IsFirstTime";

    bool isSaving = false;
    bool isCloudDataLoaded = false;

    std::string_view TypeName() const override { return "PlayGamesController"; }
    void Load(Fields&) override {}
    void Awake() override;
    void Start() override;

    // ---- Static operations ----
    static bool IsSignedIn();
    static void PostToLeaderBoard(std::int64_t newScore);
    static void PostToAchivement(const std::string& achivement, double newScore);
    static bool ShowLeaderBoardUI();
    static bool ShowAchievementsUI();
    static void LogOut();
    // This run's client, or null before the first controller was made.
    static LocalGameServices* platformInstance();

    // ---- Cloud saved game ----
    void LoadData();
    void SaveData();
    void OnSavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game);
    void LoadGame(const SavedGameMetadata& game);
    void OnSavedGameDataRead(SavedGameStatus status, const CloudSavedGames::Bytes& data);
    void SaveGame(const SavedGameMetadata& game);
    void OnSavedGameDataWritten(SavedGameStatus) {}
    void StringToGameData(const std::string& cloudData, const std::string& localData);
    static std::string GameDataToString() { return "12345"; }
    static void ResolveConflict(CloudSavedGames::ConflictResolver& resolver, const SavedGameMetadata& original,
                                const std::optional<CloudSavedGames::Bytes>& originalData,
                                const SavedGameMetadata& unmerged,
                                const std::optional<CloudSavedGames::Bytes>& unmergedData);

    // Every post seen, signed in or not: the identifier (the leaderboard's for scores) and
    // the value, oldest first. For tests of the callers.
    struct PostSeen {
        std::string id;
        double value = 0;
    };
    static int postCount();
    static const std::vector<PostSeen>& postsSeen();
    static void ClearPostsSeen();

private:
    void AuthenticateUser();
    void OpenSavedGame();
};

} // namespace lb
