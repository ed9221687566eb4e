#include "platform/ui/Button.hpp"

namespace lb {

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) onClick.Invoke();
}

} // namespace lb
