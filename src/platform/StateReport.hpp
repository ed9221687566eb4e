#pragma once
// The one-line JSON summary a run prints at exit with --state. Components publish what they
// know under fixed names; the report always carries every standard key, null when nothing
// published it, so scripts can compare runs field by field.
//
// Two ways to publish:
//  - Set("lives", 3): a value that stays until changed or cleared;
//  - Provide(*this, "lives", [this] { return numVidas; }): asked for when the report is
//    made, and dropped by itself once the owning component is gone.
// A dotted key ("player.x") fills a field of a nested block.
#include "platform/Object.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lb {

class StateValue {
public:
    StateValue() = default; // null
    StateValue(std::nullptr_t) {}
    StateValue(bool b) : v_(b) {}
    StateValue(int i) : v_(static_cast<std::int64_t>(i)) {}
    StateValue(std::int64_t i) : v_(i) {}
    StateValue(std::uint64_t i) : v_(static_cast<std::int64_t>(i)) {}
    StateValue(float f) : v_(f) {}
    StateValue(double d) : v_(d) {}
    StateValue(const char* s) : v_(std::string(s)) {}
    StateValue(std::string s) : v_(std::move(s)) {}

    bool isNull() const { return v_.index() == 0; }
    // The value as the JSON text the report writes ("null", "true", "3", "0.5", "\"x\"").
    std::string ToJson() const;
    bool operator==(const StateValue&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, float, double, std::string> v_;
};

class StateReport {
public:
    // The keys every report carries, in this order; others follow sorted by name.
    static const std::vector<std::string>& StandardKeys();
    // The fields of the "player" block.
    static const std::vector<std::string>& PlayerKeys();

    static void Set(std::string key, StateValue value);
    static void Clear(std::string_view key);
    static void Provide(const Object& owner, std::string key, std::function<StateValue()> value);
    // Forgets every published value and provider (a new run).
    static void Reset();

    // The value the report would show for a key right now (null when unknown).
    static StateValue Get(std::string_view key);
    // The whole report as one line of JSON, without a newline. Reads the running engine
    // for scene, sceneName, frame, timeScale and the character "PersonajeBrizno".
    static std::string Json();
};

} // namespace lb
