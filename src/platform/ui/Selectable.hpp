#pragma once
// Base of the widgets the player operates (Button, Toggle, InputField, Dropdown): the
// interactable switch, the selection by the event system, and the looks of its states
// as tints of a target graphic (by default the graphic on the same object).
#include "platform/Behaviour.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"

#include <cstdint>

namespace lb {

class Graphic;
class GameObject;
class EventSystem;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Behaviour {
public:
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    void Load(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState currentState() const;
    bool isPointerInside() const { return pointerInside_ > 0; }
    bool isPointerDown() const { return pointerDown_; }
    bool isSelected() const;
    // Makes this the event system's selected object.
    void Select();

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void ApplyTint();

private:
    const Color& ColourOf(SelectionState s) const;
    // Whether the tint set last is still what ApplyTint would set: nothing it was worked
    // out from has changed (pointer changes come through the handlers, which apply it).
    bool TintStillHolds() const;

    Ref<GameObject> targetObject_; // from content, resolved on creation
    int pointerInside_ = 0; // pointers over it (several fingers may be)
    bool pointerDown_ = false;
    // What the tint was last worked out from. A copy starts from nothing known.
    struct TintInputs {
        bool known = false;
        bool interactable = false, live = false;
        const Color* source = nullptr; // the member of `colors` that was used
        std::uint64_t colourBits[2] = {0, 0}; // the colour it held then, bit for bit
        const void* target = nullptr;
        std::uint64_t tints = 0, selections = 0, lives = 0;
        TintInputs() = default;
        TintInputs(const TintInputs&) {}
        TintInputs& operator=(const TintInputs&) {
            known = false;
            return *this;
        }
    };
    TintInputs seen_;
};

} // namespace lb
