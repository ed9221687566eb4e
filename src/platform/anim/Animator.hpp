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

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lb {

class AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

// A parameter name that game code sets or reads every frame: kept by the caller, it is
// looked up in the controller once and again only when the animator's controller changes,
// instead of comparing names on every call. Errors are those of the by-name calls.
class AnimParam {
public:
    explicit AnimParam(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    friend class Animator;
    std::string name_;
    mutable std::uint64_t controller_ = 0; // serial of the controller `index_` was found in
    mutable int index_ = -1;
};

class Animator : public Behaviour {
public:
    // Its constructor and Load set its own values only: copies may be built ahead of play.
    using BuildsAheadAs = Animator;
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
    // The same by a kept parameter (see AnimParam).
    void SetBool(const AnimParam& p, bool value);
    bool GetBool(const AnimParam& p) const;
    void SetFloat(const AnimParam& p, float value);
    float GetFloat(const AnimParam& p) const;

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
