#pragma once
// A player's profile: how far they have got and their running totals. The current
// player's name is shared process-wide in sta_namePlayer.
#include "persistence/ProfileRecord.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lb {

class Jugador {
public:
    // The current player's name, read by the menus and the end-of-level screen. Null until
    // a profile is built or loaded or the new-game form sets it.
    inline static std::optional<std::string> sta_namePlayer;

    // Also makes `name` the current player name.
    Jugador(std::string name, std::int32_t level, std::int32_t score, std::int32_t items, std::int32_t enemies,
            std::vector<std::int32_t> itemsCompleted);

    // A profile read back from a file. The constructor does not run for it, so the current
    // player name is left as it is.
    static Jugador FromRecord(ProfileRecord record) { return Jugador(std::move(record)); }
    const ProfileRecord& record() const { return data_; }

    const std::string& Name() const { return data_.name; }
    std::int32_t Level() const { return data_.level; }
    std::int32_t Score() const { return data_.score; }
    std::int32_t Items() const { return data_.items; }
    std::int32_t Enemies() const { return data_.enemies; }
    // One entry per level whose items were all collected.
    const std::vector<std::int32_t>& ItemsCompleted() const { return data_.itemsCompleted; }

    void SetLevel(std::int32_t v) { data_.level = v; }
    void SetScore(std::int32_t v) { data_.score = v; }
    void SetItems(std::int32_t v) { data_.items = v; }
    void SetEnemies(std::int32_t v) { data_.enemies = v; }
    void SetItemsCompleted(std::vector<std::int32_t> v) { data_.itemsCompleted = std::move(v); }

    bool operator==(const Jugador&) const = default;

private:
    explicit Jugador(ProfileRecord record) : data_(std::move(record)) {}
    ProfileRecord data_;
};

// An array of profiles whose entries may be null.
using JugadorArray = std::vector<std::optional<Jugador>>;

} // namespace lb
