#pragma once
// Plays a controller (assets/animations/NAME.json, see AnimatorController.hpp) on an object:
// named parameters drive transitions between states, and the current state's clip poses
// the object's children (transforms, sprites, colours). Only what a clip animates is
// written: a body part whose colour no clip touches keeps the colour game code gives it.
//
// The pose is evaluated in LateUpdate, in scaled game time times `speed` (frozen while the
// time scale is 0), so everything that ran in FixedUpdate and Update this frame sees the
// state of the previous evaluation, and what is drawn is the new pose.
#include "platform/Behaviour.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace lb {

class AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    // Playback speed of every layer; negative plays backwards.
    float speed = 1.0f;
    // Controller name in assets/animations (without ".json"); set in content.
    std::string controllerName;

    std::string_view TypeName() const override { return "Animator"; }
    void Load(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    // Replaces the controller: parameters take their defaults, each layer enters its
    // default state. A null controller leaves the animator inert.
    void SetController(AnimatorControllerRef controller);
    const AnimatorControllerRef& controller() const;

    // Parameters. Setting or reading a name the controller does not have (or has with
    // another kind) is ignored, with one log line per name.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Enters the state at once, from its start (an unknown state is ignored and logged).
    void Play(const std::string& state, int layer = 0);
    // The current state of a layer ("" without a controller or for a bad layer).
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Time in the current state divided by its clip length (keeps growing on loops).
    float NormalizedTime(int layer = 0) const;
    int layerCount() const;

    // Advances every layer by `seconds` (already scaled by the caller, before `speed`),
    // fires transitions and applies the pose. LateUpdate calls it with the frame's delta.
    void Evaluate(float seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace lb
