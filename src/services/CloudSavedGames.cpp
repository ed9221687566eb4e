/*
 * Keeps saved games as files in one folder and reports results through callbacks that run before
 * the call returns. A game is opened first, which settles a waiting second version if there is
 * one. The metadata passed to the completion then goes to ReadBinaryData or CommitUpdate, which
 * both refuse it unless it is marked open and its name is valid.
 */
#include "services/CloudSavedGames.hpp"

#include "platform/AtomicFile.hpp"
#include "platform/Log.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lb {

namespace {
constexpr const char* kUnmergedSuffix = ".unmerged";

// No value means the file could not be opened or read; an empty file gives an empty vector
// instead.
std::optional<CloudSavedGames::Bytes> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    CloudSavedGames::Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return b;
}
} // namespace

bool CloudSavedGames::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
    // The cast matters where char is signed: the UTF-8 bytes of "ñ", 0xC3 and 0xB1, would be
    // negative there and be refused as control characters.
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

void CloudSavedGames::OpenWithManualConflictResolution(const std::string& name, const ConflictCallback& onConflict,
                                                       const OpenCallback& onCompletion) {
    SavedGameMetadata game{name, true, false};
    if (!ValidName(name)) {
        if (onCompletion) onCompletion(SavedGameStatus::BadInput, {name, false, false});
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = PathOf(name), waiting = path + kUnmergedSuffix;
    // With no second version there is nothing to settle, and the open succeeds even if the game
    // has no file yet.
    if (!std::filesystem::exists(waiting, ec)) {
        if (onCompletion) onCompletion(SavedGameStatus::Success, game);
        return;
    }
    // Both versions' data are read before the conflict is reported.
    const std::optional<Bytes> originalData = ReadAll(path);
    const std::optional<Bytes> unmergedData = ReadAll(waiting);
    SavedGameMetadata unmerged{name, true, true};
    ConflictResolver resolver;
    if (onConflict) onConflict(resolver, game, originalData, unmerged, unmergedData);
    // Without a choice, or without a conflict callback, both files stay as they are, so the next
    // open reports the conflict again.
    if (!resolver.chosen()) {
        if (onCompletion) onCompletion(SavedGameStatus::Unresolved, {name, false, false});
        return;
    }
    // Only the chosen metadata's unmerged flag counts, not its name. The rename replaces the
    // original file with the waiting one; the other branch drops the waiting file and leaves the
    // original alone.
    if (resolver.chosen()->unmerged) {
        std::filesystem::rename(waiting, path, ec);
    } else {
        std::filesystem::remove(waiting, ec);
    }
    // Both filesystem calls clear ec when they succeed, so an error left by create_directories is
    // not mistaken for a failure here.
    if (ec) {
        Log::Line("Cloud saved game " + name + ": the conflict could not be settled: " + ec.message());
        if (onCompletion) onCompletion(SavedGameStatus::InternalError, {name, false, false});
        return;
    }
    if (onCompletion) onCompletion(SavedGameStatus::Success, game);
}

void CloudSavedGames::ReadBinaryData(const SavedGameMetadata& game,
                                     const std::function<void(SavedGameStatus, const Bytes&)>& onRead) {
    if (!game.isOpen || !ValidName(game.name)) {
        if (onRead) onRead(SavedGameStatus::BadInput, {});
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(PathOf(game.name), ec)) {
        if (onRead) onRead(SavedGameStatus::Success, {}); // a game never written reads empty
        return;
    }
    const std::optional<Bytes> data = ReadAll(PathOf(game.name));
    if (onRead) onRead(data ? SavedGameStatus::Success : SavedGameStatus::InternalError, data.value_or(Bytes{}));
}

void CloudSavedGames::CommitUpdate(const SavedGameMetadata& game, const Bytes& data,
                                   const std::function<void(SavedGameStatus)>& onWritten) {
    if (!game.isOpen || !ValidName(game.name)) {
        if (onWritten) onWritten(SavedGameStatus::BadInput);
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::string error;
    const bool ok = WriteFileAtomically(PathOf(game.name), data.data(), data.size(), error);
    if (!ok) Log::Line("Cloud saved game " + game.name + ": " + error);
    if (onWritten) onWritten(ok ? SavedGameStatus::Success : SavedGameStatus::InternalError);
}

} // namespace lb
