/*
 * Holds the key and button of each player action and translates input through them. BindKey and
 * BindButton change one slot after checking it against the other actions, Translate expands a
 * physical key into game keys, and ActionOfButton looks a controller button up in reverse. Save
 * writes the bindings to the preferences by name, and Load checks the stored set before taking it
 * over. The tables are indexed by enum value, so their order must follow PlayerAction and
 * PadButton.
 */
#include "platform/KeyBindings.hpp"

#include "platform/Preferences.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace lb {

namespace {
constexpr std::array<std::string_view, kPlayerActionCount> kActionNames = {"Left", "Right", "Jump", "Shoot", "Pause"};
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::Count)> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft",
    "DpadRight"};
// Serves both as the keys the game reads and as the default bindings, so a change here alters
// ActionKey and DefaultKey together; the initialiser of keys_ repeats the same list and has to
// match.
constexpr Key kActionKeys[kPlayerActionCount] = {Key::A, Key::D, Key::Space, Key::J, Key::Escape};
constexpr PadButton kDefaultButtons[kPlayerActionCount] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::A,
                                                     PadButton::X, PadButton::Start};

bool IsActionKey(Key k) {
    for (Key a : kActionKeys)
        if (a == k) return true;
    return false;
}
bool Reserved(Key k) { return k == Key::Return || k == Key::Backspace || k == Key::F11; }

// Gives "KeyJump" for Jump. Renaming an action would therefore lose the binding stored under its
// old name.
std::string PrefKey(PlayerAction a) { return "Key" + std::string(ActionName(a)); }
std::string PrefButton(PlayerAction a) { return "Pad" + std::string(ActionName(a)); }
} // namespace

std::string_view ActionName(PlayerAction a) { return kActionNames[static_cast<size_t>(a)]; }
std::string_view PadButtonName(PadButton b) { return kButtonNames[static_cast<size_t>(b)]; }
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) return static_cast<PadButton>(i);
    return std::nullopt;
}

Key KeyBindings::ActionKey(PlayerAction a) { return kActionKeys[static_cast<int>(a)]; }
Key KeyBindings::DefaultKey(PlayerAction a) { return kActionKeys[static_cast<int>(a)]; }
PadButton KeyBindings::DefaultButton(PlayerAction a) { return kDefaultButtons[static_cast<int>(a)]; }

std::optional<Key> KeyBindings::FixedKey(PlayerAction a) {
    switch (a) {
    case PlayerAction::Left: return Key::Left;
    case PlayerAction::Right: return Key::Right;
    case PlayerAction::Jump: return Key::Up;
    case PlayerAction::Shoot: return Key::LeftCtrl;
    case PlayerAction::Pause: return Key::Escape;
    case PlayerAction::Count: break;
    }
    return std::nullopt;
}

KeyBindings::Result KeyBindings::BindKey(PlayerAction a, Key k, PlayerAction* conflict) {
    if (Reserved(k)) return Result::Reserved;
    for (int i = 0; i < kPlayerActionCount; ++i) {
        const PlayerAction other = static_cast<PlayerAction>(i);
        // The action's own slot and fixed key are no conflict, so binding Jump to Up is accepted,
        // while binding Shoot to Up returns InUse with Jump as the conflict.
        if (other == a) continue;
        if (keys_[i] == k || FixedKey(other) == k) {
            if (conflict) *conflict = other;
            return Result::InUse;
        }
    }
    keys_[static_cast<int>(a)] = k;
    return Result::Bound;
}

KeyBindings::Result KeyBindings::BindButton(PlayerAction a, PadButton b, PlayerAction* conflict) {
    for (int i = 0; i < kPlayerActionCount; ++i) {
        if (i == static_cast<int>(a) || buttons_[i] != b) continue;
        if (conflict) *conflict = static_cast<PlayerAction>(i);
        return Result::InUse;
    }
    buttons_[static_cast<int>(a)] = b;
    return Result::Bound;
}

void KeyBindings::ResetToDefaults() { *this = KeyBindings{}; }

// With the default bindings, A gives just A, the left arrow gives Left and A, and Escape gives
// Escape once although it is both the bound and the fixed key of Pause. An action key that no
// action is bound to any more, and that is no fixed key, gives 0. The n < 3 test keeps the writes
// inside out.
int KeyBindings::Translate(Key physical, Key out[3]) const {
    int n = 0;
    if (!IsActionKey(physical)) out[n++] = physical;
    for (int i = 0; i < kPlayerActionCount && n < 3; ++i) {
        const PlayerAction a = static_cast<PlayerAction>(i);
        const Key game = kActionKeys[i];
        if (keys_[i] != physical && FixedKey(a) != physical) continue;
        bool seen = false;
        for (int j = 0; j < n; ++j) seen = seen || out[j] == game;
        if (!seen) out[n++] = game;
    }
    return n;
}

std::optional<PlayerAction> KeyBindings::ActionOfButton(PadButton b) const {
    for (int i = 0; i < kPlayerActionCount; ++i)
        if (buttons_[i] == b) return static_cast<PlayerAction>(i);
    return std::nullopt;
}

void KeyBindings::Load(const Preferences& prefs) {
    // Starting from the defaults means that a rejected set of keys or buttons simply leaves them
    // in place.
    ResetToDefaults();
    KeyBindings stored;
    for (int i = 0; i < kPlayerActionCount; ++i) {
        const PlayerAction a = static_cast<PlayerAction>(i);
        // An unknown name leaves the default in that slot, and the default then takes part in the
        // checks below.
        if (const auto k = KeyFromName(prefs.GetString(PrefKey(a)))) stored.keys_[i] = *k;
        if (const auto b = PadButtonFromName(prefs.GetString(PrefButton(a)))) stored.buttons_[i] = *b;
    }
    // A stored set is taken whole or not at all: bound one by one, a swap of two keys would
    // be refused half-way. A hand-edited file that binds one key twice gives the defaults.
    bool keysOk = true, buttonsOk = true;
    for (int i = 0; i < kPlayerActionCount; ++i) {
        keysOk = keysOk && !Reserved(stored.keys_[i]);
        for (int j = 0; j < kPlayerActionCount; ++j) {
            if (i == j) continue;
            // If the file binds Left to D and has no entry for Right, Right keeps its default D,
            // the two clash and all keys stay at their defaults. Left on D with Right on A passes.
            // Buttons are judged separately, so bad keys do not discard good buttons.
            keysOk = keysOk && stored.keys_[i] != stored.keys_[j] &&
                     FixedKey(static_cast<PlayerAction>(j)) != stored.keys_[i];
            buttonsOk = buttonsOk && stored.buttons_[i] != stored.buttons_[j];
        }
    }
    if (keysOk) std::copy(std::begin(stored.keys_), std::end(stored.keys_), keys_);
    if (buttonsOk) std::copy(std::begin(stored.buttons_), std::end(stored.buttons_), buttons_);
}

void KeyBindings::Save(Preferences& prefs) const {
    for (int i = 0; i < kPlayerActionCount; ++i) {
        const PlayerAction a = static_cast<PlayerAction>(i);
        // Names are stored instead of enum values, so saved bindings do not depend on the order of
        // the enum.
        prefs.SetString(PrefKey(a), std::string(KeyName(keys_[i])));
        prefs.SetString(PrefButton(a), std::string(PadButtonName(buttons_[i])));
    }
}

} // namespace lb
