#pragma once
// The remote store of saved games, standing on this machine in a cloud/ folder of the data
// directory: the saved game NAME is the file cloud/NAME. A second version written
// elsewhere and not yet merged waits beside it as cloud/NAME.unmerged; opening the game
// then reports a conflict, and the resolver's choice becomes the one version left.
// Names are the game's own constants; one that could leave the folder is refused.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lb {

enum class SavedGameStatus { Success, InternalError, BadInput, Unresolved };

struct SavedGameMetadata {
    std::string name;
    bool isOpen = false;
    bool unmerged = false; // the waiting version of a conflict
};

class CloudSavedGames {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Picks one of the two versions of a conflict; a resolver that picks none leaves the
    // open unfinished (its completion gets Unresolved).
    class ConflictResolver {
    public:
        void ChooseMetadata(const SavedGameMetadata& chosen) { chosen_ = chosen; }
        const std::optional<SavedGameMetadata>& chosen() const { return chosen_; }

    private:
        std::optional<SavedGameMetadata> chosen_;
    };
    // original, its data (none when that version holds no file), unmerged, its data.
    using ConflictCallback = std::function<void(ConflictResolver&, const SavedGameMetadata&, const std::optional<Bytes>&,
                                                const SavedGameMetadata&, const std::optional<Bytes>&)>;
    using OpenCallback = std::function<void(SavedGameStatus, const SavedGameMetadata&)>;

    explicit CloudSavedGames(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }

    void OpenWithManualConflictResolution(const std::string& name, const ConflictCallback& onConflict,
                                          const OpenCallback& onCompletion);
    void ReadBinaryData(const SavedGameMetadata& game, const std::function<void(SavedGameStatus, const Bytes&)>& onRead);
    void CommitUpdate(const SavedGameMetadata& game, const Bytes& data,
                      const std::function<void(SavedGameStatus)>& onWritten);

    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    static bool ValidName(const std::string& name);

private:
    std::string folder_;
};

} // namespace lb
