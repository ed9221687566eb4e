/*
 * Connects the game to the local services client: it signs the player in, posts scores and
 * achievements, and loads and saves one number held both in the preferences and in the cloud saved
 * games. One controller survives scene changes, while the client lives at file level and is shared
 * within a run. A load goes from LoadData through OpenSavedGame and OnSavedGameOpened to
 * StringToGameData, which compares the two values; a save shares the opening step and ends in
 * SaveGame, with isSaving choosing the branch. Saving stays off until a comparison has marked the
 * cloud data as loaded.
 */
#include "services/PlayGamesController.hpp"

#include "persistence/Jugador.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "services/GPGSIds.hpp"
#include "services/LocalGameServices.hpp"

#include <charconv>
#include <memory>
#include <sstream>

namespace lb {

namespace {
// Counts posts made signed out too, and ClearPostsSeen leaves it alone: after 300 posts it reads
// 300 while g_seen holds the last 256.
int g_posts = 0;
std::vector<PlayGamesController::PostSeen> g_seen;
void Seen(std::string id, double value) {
    if (g_seen.size() >= 256) g_seen.erase(g_seen.begin()); // a long run keeps only the recent ones
    g_seen.push_back({std::move(id), value});
}

// One client per run: a client left from an earlier engine in this process is not this run's.
std::unique_ptr<LocalGameServices> g_client;
std::uint64_t g_clientRun = 0;

// Null until an Awake of this run has made the client, so one left from an earlier run is not
// handed out. The pointer stays owned by g_client.
LocalGameServices* Client() {
    if (!g_client || !Engine::HasCurrent() || Engine::Current().runId() != g_clientRun) return nullptr;
    return g_client.get();
}

// A decimal integer made of digits only, as the cloud game data is written; nothing otherwise.
std::optional<long long> ParseGameData(const std::string& s) {
    long long v = 0;
    // Signs and spaces are refused, so "-5" and "12 " give nothing, while "007" gives 7.
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Digits alone can still be too large: twenty nines overflow long long and give nothing.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Ascii(const CloudSavedGames::Bytes& b) { return std::string(b.begin(), b.end()); }

std::string Number(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}
} // namespace

void PlayGamesController::Awake() {
    SceneManager& sm = Engine::Current().scenes();
    // The sign-in state sits in the shared client, so this duplicate can retry it on behalf of the
    // kept controller.
    if (GameObject* kept = sm.persistentScene().Find("PlayGamesController"); kept && kept != &gameObject()) {
        // The menu brought another controller: the kept one serves; only the sign-in is retried.
        if (!IsSignedIn()) AuthenticateUser();
        gameObject().scene().Destroy(gameObject());
        SetEnabled(false);
        return;
    }
    sm.DontDestroyOnLoad(gameObject());
    if (!Client()) {
        g_client = std::make_unique<LocalGameServices>(Engine::Current().app().dataDir());
        g_clientRun = Engine::Current().runId();
    }
}

void PlayGamesController::Start() {
    if (!IsSignedIn()) AuthenticateUser();
}

void PlayGamesController::AuthenticateUser() {
    LocalGameServices* c = Client();
    if (!c) {
        Log::Line("El loggin ha fallado --->");
        return;
    }
    c->Authenticate([](bool ok) { Log::Line(ok ? "Signed In" : "Sign in failed"); });
}

LocalGameServices* PlayGamesController::platformInstance() { return Client(); }

bool PlayGamesController::IsSignedIn() {
    const LocalGameServices* c = Client();
    // A missing client counts as signed out; methods that pass this check may therefore use
    // Client() without testing for null.
    return c && c->IsAuthenticated();
}

void PlayGamesController::PostToLeaderBoard(std::int64_t newScore) {
    ++g_posts;
    Seen(GPGSIds::leaderboard_total_score(), static_cast<double>(newScore));
    if (!IsSignedIn()) return;
    // The board ranks profiles: the score is the current player's total.
    const std::string player = Jugador::sta_namePlayer.value_or(std::string());
    // With no current player the name is empty, which ReportScore refuses, so the ERROR line is
    // logged.
    Client()->ReportScore(newScore, GPGSIds::leaderboard_total_score(), player, [newScore](bool ok) {
        if (ok) {
            Log::Line("ReportScore newScore " + std::to_string(newScore) + "OK");
        } else {
            Log::Line("ReportScore newScore " + std::to_string(newScore) + "ERROR");
        }
    });
}

void PlayGamesController::PostToAchivement(const std::string& achivement, double newScore) {
    ++g_posts;
    Seen(achivement, newScore);
    if (!IsSignedIn()) return;
    Client()->ReportProgress(achivement, newScore, [newScore](bool ok) {
        Log::Line("ReportProgress newScore " + Number(newScore) + (ok ? " OK" : " ERROR"));
    });
}

bool PlayGamesController::ShowLeaderBoardUI() {
    if (!IsSignedIn()) return false;
    return Client()->ShowLeaderboardUI(GPGSIds::leaderboard_total_score());
}

bool PlayGamesController::ShowAchievementsUI() {
    if (!IsSignedIn()) return false;
    return Client()->ShowAchievementsUI();
}

// Leaves the sign-in as it is: quitting does not sign the player out.
void PlayGamesController::LogOut() { (void)IsSignedIn(); }

void PlayGamesController::LoadData() {
    if (!IsSignedIn()) return;
    // Set before opening, because OnSavedGameOpened reads it to choose between loading and saving.
    isSaving = false;
    OpenSavedGame();
}

void PlayGamesController::SaveData() {
    // Before the first comparison has finished, a save could overwrite a cloud value that nobody
    // has looked at yet.
    if (!isCloudDataLoaded || !IsSignedIn()) return;
    isSaving = true;
    OpenSavedGame();
}

void PlayGamesController::OpenSavedGame() {
    // Needs a client: both callers check IsSignedIn first. The callback uses this, so the
    // controller must live until it runs.
    Client()->savedGames().OpenWithManualConflictResolution(
        SAVE_NAME, &PlayGamesController::ResolveConflict,
        [this](SavedGameStatus status, const SavedGameMetadata& game) { OnSavedGameOpened(status, game); });
}

void PlayGamesController::OnSavedGameOpened(SavedGameStatus status, const SavedGameMetadata& game) {
    if (status != SavedGameStatus::Success) return;
    if (isSaving) {
        SaveGame(game);
    } else {
        LoadGame(game);
    }
}

void PlayGamesController::LoadGame(const SavedGameMetadata& game) {
    if (LocalGameServices* c = Client())
        c->savedGames().ReadBinaryData(game, [this](SavedGameStatus status, const CloudSavedGames::Bytes& data) {
            OnSavedGameDataRead(status, data);
        });
}

void PlayGamesController::OnSavedGameDataRead(SavedGameStatus status, const CloudSavedGames::Bytes& data) {
    if (status != SavedGameStatus::Success) return;
    // An empty saved game counts as 0; empty text would not parse and would end the merge.
    const std::string cloud = data.empty() ? "0" : Ascii(data);
    StringToGameData(cloud, Engine::Current().app().prefs().GetString(SAVE_NAME));
}

void PlayGamesController::StringToGameData(const std::string& cloudData, const std::string& localData) {
    Preferences& prefs = Engine::Current().app().prefs();
    // Texts that are not decimal integers end the merge here: nothing stored, nothing loaded.
    const std::optional<long long> cloud = ParseGameData(cloudData);
    const std::optional<long long> local = ParseGameData(localData);
    if (prefs.GetInt(kFirstTimeKey, 0) == 1) {
        // Cleared before the texts are checked, so the flag is used up even when they do not
        // parse.
        prefs.SetInt(kFirstTimeKey, 0);
        if (!local || !cloud) return;
        // The larger value wins: local 20 and cloud 50 store "50", while local 50 and cloud 20
        // leave both unchanged here.
        if (*local < *cloud) prefs.SetString(SAVE_NAME, cloudData);
        isCloudDataLoaded = true;
        return;
    }
    if (!local || !cloud) return;
    if (*cloud < *local) {
        // Must come before SaveData, which returns at once while the flag is false.
        isCloudDataLoaded = true;
        SaveData(); // the local value is ahead: push it up
        return;
    }
    isCloudDataLoaded = true;
}

void PlayGamesController::SaveGame(const SavedGameMetadata& game) {
    const std::string data = GameDataToString();
    // Stored locally before the commit, so the local copy does not depend on the outcome of the
    // cloud write.
    Engine::Current().app().prefs().SetString(SAVE_NAME, data);
    if (LocalGameServices* c = Client())
        c->savedGames().CommitUpdate(game, CloudSavedGames::Bytes(data.begin(), data.end()),
                                     [this](SavedGameStatus s) { OnSavedGameDataWritten(s); });
}

void PlayGamesController::ResolveConflict(CloudSavedGames::ConflictResolver& resolver,
                                          const SavedGameMetadata& original,
                                          const std::optional<CloudSavedGames::Bytes>& originalData,
                                          const SavedGameMetadata& unmerged,
                                          const std::optional<CloudSavedGames::Bytes>& unmergedData) {
    // Without original data the unmerged version is taken unparsed.
    if (!originalData) {
        resolver.ChooseMetadata(unmerged);
        return;
    }
    if (unmergedData) {
        const std::optional<long long> a = ParseGameData(Ascii(*originalData));
        const std::optional<long long> b = ParseGameData(Ascii(*unmergedData));
        if (!a || !b) return; // data that do not parse: no choice is made
        // The larger number wins: original 40 and unmerged 55 choose the unmerged one; a tie keeps
        // the original, as does missing unmerged data.
        if (*b > *a) {
            resolver.ChooseMetadata(unmerged);
            return;
        }
    }
    resolver.ChooseMetadata(original);
}

int PlayGamesController::postCount() { return g_posts; }
const std::vector<PlayGamesController::PostSeen>& PlayGamesController::postsSeen() { return g_seen; }
void PlayGamesController::ClearPostsSeen() { g_seen.clear(); }

} // namespace lb
