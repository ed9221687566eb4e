#pragma once
// The data an Animator plays, read from assets/animations/NAME.json:
//
// {
//   "parameters": [{"name": "enSuelo", "type": "bool", "default": true},
//                  {"name": "velocidadX", "type": "float"}, ...],   // bool|float|int|trigger
//   "clips": {
//     "Idle": {"length": 1.0, "loop": true, "tracks": [
//       {"path": "Cabeza", "property": "localPosition", "keys": [{"time": 0, "value": [0, 1.2, 0]}, ...]},
//       {"path": "Torso", "property": "localRotation", "keys": [{"time": 0, "value": 5}]},   // z degrees
//       {"path": "Torso", "property": "localScale", "keys": [...]},
//       {"path": "Cara", "property": "sprite", "keys": [{"time": 0, "sprite": "Sheet:cara_0"}]},
//       {"path": "Cara", "property": "color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}]}]}  // rgb or rgba
//   },
//   "layers": [{"name": "Base", "default": "Idle",
//     "states": [{"name": "Idle", "clip": "Idle", "speed": 1}, ...],
//     "transitions": [{"from": "Idle", "to": "Run", "exitTime": 0.9,
//                      "conditions": [{"parameter": "corriendo", "mode": "true"}]},
//                     {"from": "Any State", "to": "Hurt", "conditions": [...]}]}]
// }
//
// Condition modes: "true"/"false" (bools), "trigger", "greater"/"less" with "threshold"
// (floats and ints), "equals"/"notEqual" with "threshold" (ints). Transitions are instant.
// "path" is a child path below the animator's object ("" for the object itself).
// Positions, rotations, scales and colours interpolate linearly; sprites step.
#include "platform/Assets.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

enum class AnimParamKind { Bool, Float, Int, Trigger };

struct AnimParameter {
    std::string name;
    AnimParamKind kind = AnimParamKind::Float;
    float defaultValue = 0; // bools and triggers: 0 or 1
};

enum class AnimProperty { LocalPosition, LocalRotation, LocalScale, Sprite, Color };

struct AnimKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    SpriteRef sprite; // sprite tracks
};

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::LocalPosition;
    int channels = 3; // floats per key: 3 position/scale, 1 rotation, 3 (rgb) or 4 (rgba) colour
    std::vector<AnimKey> keys; // sorted by time
    // Every key holds the same value (bit for bit, no -0 channel): sampling it anywhere
    // gives the first key's value, so the animator never samples it again.
    bool constant = false;
};

struct AnimClip {
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<AnimTrack> tracks;
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimCondition {
    int parameter = -1;
    AnimConditionMode mode = AnimConditionMode::If;
    float threshold = 0;
};

struct AnimTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1; // normalized
    bool canTransitionToSelf = false; // "Any State" transitions only
};

struct AnimState {
    std::string name;
    int clip = -1; // none: the state holds the pose it found
    float speed = 1;
};

struct AnimLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions; // checked in file order, "Any State" first
    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    AnimatorController();
    // A copy may be edited apart from its original, so it takes a serial of its own.
    AnimatorController(const AnimatorController& o);
    AnimatorController& operator=(const AnimatorController& o);

    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimClip> clips;
    std::vector<AnimLayer> layers;

    int FindParameter(std::string_view name) const;
    // Unique to this controller in the run (never reused, unlike an address): a parameter
    // index resolved for one controller is known not to be meant for another.
    std::uint64_t serial() const { return serial_; }

    // Parses controller JSON. On error returns null and sets `error` to a message that
    // names `source` and the offending field.
    static AnimatorControllerRef Parse(const std::string& text, const std::string& source, std::string& error);
    // Loads assets/animations/NAME.json once per run. NAME is a plain file name (letters,
    // digits, '_', '-', ' '), never a path. Null with `error` set when missing or bad.
    static AnimatorControllerRef Load(const std::string& name, std::string& error);
    static void ClearCache();

private:
    std::uint64_t serial_;
};

} // namespace lb
