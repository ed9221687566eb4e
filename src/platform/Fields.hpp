#pragma once
// The editor values of one component in a content file. A component's Load reads each of
// its fields by name into the member that holds the default; a missing field keeps the
// default. A value of the wrong kind is a content error naming the file, the object and
// the field (thrown as ContentError and reported by the loader; the game never crashes on
// content). References to other objects are resolved once the whole scene is built.
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Prefab.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class GameObject;
class Transform;
class Component;
struct Sprite;
struct AudioClip;
using SpriteRef = std::shared_ptr<const Sprite>;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Fields {
public:
    virtual ~Fields() = default;
    virtual bool Has(std::string_view field) const = 0;

    virtual void Read(std::string_view field, float& v) = 0;
    virtual void Read(std::string_view field, int& v) = 0;
    virtual void Read(std::string_view field, bool& v) = 0;
    virtual void Read(std::string_view field, std::string& v) = 0;
    virtual void Read(std::string_view field, Vector2& v) = 0;
    virtual void Read(std::string_view field, Vector3& v) = 0;
    virtual void Read(std::string_view field, Color& v) = 0;
    virtual void Read(std::string_view field, std::vector<float>& v) = 0;
    virtual void Read(std::string_view field, std::vector<std::string>& v) = 0;
    // A scene object by path from the scene root ("CanvasInfo/BarraVida"), or "." for the
    // component's own object.
    virtual void Read(std::string_view field, Ref<GameObject>& v) = 0;
    virtual void Read(std::string_view field, Ref<Transform>& v) = 0;
    virtual void Read(std::string_view field, std::vector<Ref<GameObject>>& v) = 0;
    // A template: a prefab name (assets/prefabs/NAME.json).
    virtual void Read(std::string_view field, PrefabRef& v) = 0;
    virtual void Read(std::string_view field, SpriteRef& v) = 0;
    virtual void Read(std::string_view field, AudioClipRef& v) = 0;

    // For error messages: "file: object \"X\": field \"y\": ..."
    [[noreturn]] virtual void Fail(std::string_view field, const std::string& what) const = 0;
};

} // namespace lb
