#pragma once
// Fields over the JSON values of one component in a content file. Values are looked up in
// layers, strongest first (an instance's overrides, then the template's own values); a
// value of the wrong kind is reported against the file and object it came from.
//
// References to other objects are filled in once the whole scene or prefab is built:
// Read must be given the component's own member, which is written to afterwards.
#include "platform/Fields.hpp"
#include "platform/content/BuildContext.hpp"

#include <vector>

namespace lb {

class JsonFields final : public Fields {
public:
    JsonFields(BuildContext& context, GameObject& self, std::vector<FieldSource> layers,
               std::vector<GameObject*> scopes = {});

    bool Has(std::string_view field) const override;
    void Read(std::string_view field, float& v) override;
    void Read(std::string_view field, int& v) override;
    void Read(std::string_view field, bool& v) override;
    void Read(std::string_view field, std::string& v) override;
    void Read(std::string_view field, Vector2& v) override;
    void Read(std::string_view field, Vector3& v) override;
    void Read(std::string_view field, Color& v) override;
    void Read(std::string_view field, std::vector<float>& v) override;
    void Read(std::string_view field, std::vector<std::string>& v) override;
    void Read(std::string_view field, Ref<GameObject>& v) override;
    void Read(std::string_view field, Ref<Transform>& v) override;
    void Read(std::string_view field, std::vector<Ref<GameObject>>& v) override;
    void Read(std::string_view field, PrefabRef& v) override;
    void Read(std::string_view field, SpriteRef& v) override;
    void Read(std::string_view field, AudioClipRef& v) override;
    [[noreturn]] void Fail(std::string_view field, const std::string& what) const override;

    // Every field name the component asked for (read or tested), whether set or not: the
    // component's own list of known fields, declared where it reads them.
    const std::vector<std::string>& askedFields() const { return asked_; }
    const std::vector<FieldSource>& layers() const { return layers_; }

private:
    // The value of a field and the layer it came from; null when no layer has it.
    const nlohmann::json* Find(std::string_view field, const FieldSource** from) const;
    [[noreturn]] void FailAt(const FieldSource& from, std::string_view field, const std::string& what) const;
    template <class T> void ReadReference(std::string_view field, Ref<T>& v, ReferenceFixup::Kind kind);
    void AddReference(ReferenceFixup::Kind kind, void* target, std::size_t index, const std::string& path,
                      const FieldSource& from, std::string_view field);

    BuildContext& context_;
    GameObject& self_;
    std::vector<FieldSource> layers_;
    std::vector<GameObject*> scopes_;
    mutable std::vector<std::string> asked_;
};

} // namespace lb
