/*
 * Reads name and tag from the owning object, so the component must already be attached.
 */
#include "platform/Component.hpp"

#include "platform/GameObject.hpp"

namespace lb {

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

} // namespace lb
