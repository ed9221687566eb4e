#pragma once
// Which keyboard key and which controller button perform each of the player's actions.
// A physical key is translated into the keys the game reads: the action's own key (A left,
// D right, Space jump, J shoot, Escape pause) when the key is bound to an action, and the
// key itself unless it is one of those action keys (so a rebound A no longer moves left,
// while Return and Backspace always reach the menus). The arrows, Left Ctrl and Escape stay
// as fixed second keys: a player who rebinds never loses the keys every game shares.
// Bindings are kept in the preferences; a missing or unknown name there means the default.
#include "platform/Key.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace lb {

class Preferences;

enum class PlayerAction : std::uint8_t { Left, Right, Jump, Shoot, Pause, Count };
inline constexpr int kPlayerActionCount = static_cast<int>(PlayerAction::Count);

enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

std::string_view ActionName(PlayerAction a);
std::string_view PadButtonName(PadButton b);
std::optional<PadButton> PadButtonFromName(std::string_view name);

class KeyBindings {
public:
    // The key the game reads for an action.
    static Key ActionKey(PlayerAction a);
    static Key DefaultKey(PlayerAction a);
    static PadButton DefaultButton(PlayerAction a);
    // The fixed second key of an action, if it has one (Left, Right, Up, Left Ctrl, Escape).
    static std::optional<Key> FixedKey(PlayerAction a);

    Key key(PlayerAction a) const { return keys_[static_cast<int>(a)]; }
    PadButton button(PlayerAction a) const { return buttons_[static_cast<int>(a)]; }

    enum class Result { Bound, InUse, Reserved };
    // Binds a key to an action. Refused (nothing changes) when another action already uses
    // the key, as its own or its fixed key (`conflict` names it), or when the key is one the
    // menus need (Return, Backspace, F11).
    Result BindKey(PlayerAction a, Key k, PlayerAction* conflict = nullptr);
    Result BindButton(PlayerAction a, PadButton b, PlayerAction* conflict = nullptr);
    void ResetToDefaults();

    // The game keys one physical key stands for (at most three); returns their count.
    int Translate(Key physical, Key out[3]) const;
    // The actions a controller button performs (at most one with valid bindings).
    std::optional<PlayerAction> ActionOfButton(PadButton b) const;

    void Load(const Preferences& prefs);
    void Save(Preferences& prefs) const;

private:
    Key keys_[kPlayerActionCount] = {Key::A, Key::D, Key::Space, Key::J, Key::Escape};
    PadButton buttons_[kPlayerActionCount] = {PadButton::DpadLeft, PadButton::DpadRight, PadButton::A, PadButton::X,
                                        PadButton::Start};
};

} // namespace lb
