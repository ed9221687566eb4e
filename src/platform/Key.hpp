#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace lb {

// The keys of a keyboard the game can tell apart. The first five double as the game's
// actions once the key bindings have translated a physical key: A left, D right, Space jump,
// J shoot, Escape back/pause (see KeyBindings). New keys go at the end: scripts name them.
enum class Key : std::uint8_t {
    Space, A, D, Escape, Return, Backspace, Left, Right, Up, Down, J, LeftCtrl, F11, W, S, Tab,
    B, C, E, F, G, H, I, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    RightCtrl, LeftShift, RightShift, LeftAlt, RightAlt,
    Plus, Minus, // the main keyboard's and the keypad's alike
    Count
};
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key k);

} // namespace lb
