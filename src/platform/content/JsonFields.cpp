/*
 * Gives a component typed access to its JSON values and turns a value of the wrong kind into a
 * ContentError. Each Read goes through Find, which takes the first layer that has the field; an
 * absent field leaves the caller's variable, and so its default, alone. Plain values are converted
 * on the spot and prefabs, sprites and sounds are looked up at once, while references to objects
 * are queued in the build context as fixups. Find also collects the names asked for, which
 * ObjectBuilder compares with the file's keys after Load.
 */
#include "platform/content/JsonFields.hpp"

#include "platform/Assets.hpp"
#include "platform/GameObject.hpp"
#include "platform/content/DataPrefab.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/PrefabLibrary.hpp"
#include "platform/render/Resources.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lb {

namespace {

using json = nlohmann::json;

bool ToFloat(const json& j, float& out) {
    return JsonToFloat(j, out);
}
bool FloatList(const json& j, std::size_t minSize, std::size_t maxSize, float* out) {
    return JsonFloats(j, minSize, maxSize, out);
}

// Returns -1 for a character that is no hex digit, which HexColor tests before it combines a pair.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool HexColor(const std::string& s, Color& out) {
    // The two allowed lengths also guarantee that the digit at i has a partner at i + 1 in the
    // loop below.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128, about 0.502 after the division. With six digits the fourth
        // channel is not reached and alpha stays 1.
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::string Got(const json& j) {
    return ", got " + JsonKindName(j);
}

} // namespace

// The context and the object are held by reference and must outlive this reader. Layers come
// strongest first, with the component's own entry last, because Fail falls back to the last one.
JsonFields::JsonFields(BuildContext& context, GameObject& self, std::vector<FieldSource> layers,
                       std::vector<GameObject*> scopes)
    : context_(context), self_(self), layers_(std::move(layers)), scopes_(std::move(scopes)) {}

// A JSON null counts as found, so an override of null hides the template's value instead of
// letting it through. The pointer leads into the layer's JSON data and is valid only as long as
// that data lives.
const nlohmann::json* JsonFields::Find(std::string_view field, const FieldSource** from) const {
    // Noted before the search, so a field that no layer sets still counts as known. Has comes
    // through here too, so testing for a field is enough to declare it.
    if (std::find(asked_.begin(), asked_.end(), field) == asked_.end()) asked_.emplace_back(field);
    for (const FieldSource& layer : layers_) {
        if (!layer.fields || !layer.fields->is_object()) continue;
        auto it = layer.fields->find(field);
        if (it == layer.fields->end()) continue;
        if (from) *from = &layer;
        return &*it;
    }
    return nullptr;
}

bool JsonFields::Has(std::string_view field) const {
    return Find(field, nullptr) != nullptr;
}

void JsonFields::Fail(std::string_view field, const std::string& what) const {
    // Blame the file the value came from: an override is the instance's fault, not the template's.
    static const FieldSource none{};
    const FieldSource* from = nullptr;
    if (Find(field, &from)) FailAt(*from, field, what);
    // With the field set nowhere, the last layer is blamed: for a component in a file, that is its
    // own entry.
    FailAt(layers_.empty() ? none : layers_.back(), field, what);
}

void JsonFields::FailAt(const FieldSource& from, std::string_view field, const std::string& what) const {
    throw ContentError(FieldErrorText(from.file, from.objectPath, std::string(field), what));
}

void JsonFields::Read(std::string_view field, float& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (!ToFloat(*j, v)) FailAt(*from, field, "expected a number" + Got(*j));
}

void JsonFields::Read(std::string_view field, int& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    // 3.0 is accepted as 3: some editors write every number with a decimal point.
    const double d = j->is_number() ? j->get<double>() : 0.5;
    // The range is tested on the double, before the narrowing below: 3000000000 is refused here,
    // and so is 2.5. For a non-number, d is a mere placeholder, as the kind is tested first.
    if (!j->is_number() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        FailAt(*from, field, "expected a whole number" + Got(*j));
    v = j->is_number_float() ? static_cast<int>(d) : j->get<int>();
}

void JsonFields::Read(std::string_view field, bool& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (!j->is_boolean()) FailAt(*from, field, "expected true or false" + Got(*j));
    v = j->get<bool>();
}

void JsonFields::Read(std::string_view field, std::string& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (!j->is_string()) FailAt(*from, field, "expected a text" + Got(*j));
    v = j->get<std::string>();
}

void JsonFields::Read(std::string_view field, Vector2& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    float f[2];
    if (!FloatList(*j, 2, 2, f)) FailAt(*from, field, "expected [x, y]" + Got(*j));
    v = {f[0], f[1]};
}

void JsonFields::Read(std::string_view field, Vector3& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    // A list of two keeps the current z: with v at (1, 2, 5), [3, 4] gives (3, 4, 5).
    float f[3] = {0, 0, v.z};
    if (!FloatList(*j, 2, 3, f)) FailAt(*from, field, "expected [x, y] or [x, y, z]" + Got(*j));
    v = {f[0], f[1], f[2]};
}

void JsonFields::Read(std::string_view field, Color& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    float f[4] = {1, 1, 1, 1};
    // HexColor writes v only on success. A text it refuses falls through to FloatList, which
    // refuses it as well because it is no list, so both forms share one error.
    if (j->is_string() && HexColor(j->get<std::string>(), v)) return;
    if (!FloatList(*j, 3, 4, f))
        FailAt(*from, field, "expected [r, g, b], [r, g, b, a] or \"#RRGGBB\"" + Got(*j));
    v = {f[0], f[1], f[2], f[3]};
}

void JsonFields::Read(std::string_view field, std::vector<float>& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (!j->is_array()) FailAt(*from, field, "expected a list of numbers" + Got(*j));
    // Filled apart from v, so a bad item halfway leaves the component's list as it was.
    std::vector<float> out(j->size());
    for (std::size_t i = 0; i < j->size(); ++i)
        if (!ToFloat((*j)[i], out[i]))
            FailAt(*from, field,
                   "expected a list of numbers, item " + std::to_string(i) + " is " + JsonKindName((*j)[i]));
    v = std::move(out);
}

void JsonFields::Read(std::string_view field, std::vector<std::string>& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (!j->is_array()) FailAt(*from, field, "expected a list of texts" + Got(*j));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < j->size(); ++i) {
        if (!(*j)[i].is_string())
            FailAt(*from, field,
                   "expected a list of texts, item " + std::to_string(i) + " is " + JsonKindName((*j)[i]));
        out.push_back((*j)[i].get<std::string>());
    }
    v = std::move(out);
}

// Queues one reference for later. The fixup keeps the raw address of the component's member, so
// that member must stay where it is until the fixups are resolved; the names, path and scopes are
// copied, since this reader is gone by then. The file, object and field go along for error
// messages.
void JsonFields::AddReference(ReferenceFixup::Kind kind, void* target, std::size_t index,
                              const std::string& path, const FieldSource& from, std::string_view field) {
    ReferenceFixup f;
    f.kind = kind;
    f.target = target;
    f.index = index;
    f.path = path;
    f.self = &self_;
    f.scopes = scopes_;
    f.file = from.file;
    f.objectPath = from.objectPath;
    f.field = std::string(field);
    context_.AddFixup(std::move(f));
}

// Null and an empty text both clear the reference, which lets an override remove one that the
// template sets. A path is not looked up here, because its object may not be built yet: the
// reference is emptied and a fixup queued.
template <class T> void JsonFields::ReadReference(std::string_view field, Ref<T>& v, ReferenceFixup::Kind kind) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (j->is_null() || (j->is_string() && j->get_ref<const std::string&>().empty())) {
        v.reset();
        return;
    }
    if (!j->is_string()) FailAt(*from, field, "expected an object path" + Got(*j));
    v.reset();
    AddReference(kind, &v, 0, j->get<std::string>(), *from, field);
}

void JsonFields::Read(std::string_view field, Ref<GameObject>& v) {
    ReadReference(field, v, ReferenceFixup::Kind::Object);
}

void JsonFields::Read(std::string_view field, Ref<Transform>& v) {
    ReadReference(field, v, ReferenceFixup::Kind::Transform);
}

void JsonFields::Read(std::string_view field, std::vector<Ref<GameObject>>& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (!j->is_array()) FailAt(*from, field, "expected a list of object paths" + Got(*j));
    // All items are checked before v is touched or a fixup queued.
    for (std::size_t i = 0; i < j->size(); ++i)
        if (!(*j)[i].is_string() && !(*j)[i].is_null())
            FailAt(*from, field,
                   "expected a list of object paths, item " + std::to_string(i) + " is " +
                       JsonKindName((*j)[i]));
    // Sized once, before the fixups are queued, as each one holds the list's address and an index.
    // Null and empty items keep their slot: ["A", null, "B"] gives three slots and fixups for 0
    // and 2.
    v.assign(j->size(), Ref<GameObject>());
    for (std::size_t i = 0; i < j->size(); ++i)
        if ((*j)[i].is_string() && !(*j)[i].get_ref<const std::string&>().empty())
            AddReference(ReferenceFixup::Kind::ListItem, &v, i, (*j)[i].get<std::string>(), *from, field);
}

void JsonFields::Read(std::string_view field, PrefabRef& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (j->is_null()) {
        v.reset();
        return;
    }
    if (!j->is_string()) FailAt(*from, field, "expected a prefab name" + Got(*j));
    std::string why;
    // Unlike an object reference, a prefab is looked up right away, so an unknown name fails at
    // this field with the library's own reason.
    PrefabRef p = PrefabLibrary::Instance().Find(j->get<std::string>(), &why);
    if (!p) FailAt(*from, field, why);
    context_.NotePrefab(p);
    v = std::move(p);
}

void JsonFields::Read(std::string_view field, SpriteRef& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (j->is_null()) {
        v.reset();
        return;
    }
    if (!j->is_string())
        FailAt(*from, field, "expected a sprite (\"sheet:name\" or \"sheet#index\")" + Got(*j));
    SpriteRef s = Resources::LoadSprite(j->get<std::string>());
    // A name that finds nothing is an error rather than an empty sprite; null is the way to ask
    // for none. Sound clips below follow the same rule.
    if (!s) FailAt(*from, field, "no sprite \"" + j->get<std::string>() + "\"");
    v = std::move(s);
}

void JsonFields::Read(std::string_view field, AudioClipRef& v) {
    const FieldSource* from = nullptr;
    const json* j = Find(field, &from);
    if (!j) return;
    if (j->is_null()) {
        v.reset();
        return;
    }
    if (!j->is_string()) FailAt(*from, field, "expected a sound clip path" + Got(*j));
    AudioClipRef c = Resources::LoadClip(j->get<std::string>());
    if (!c) FailAt(*from, field, "no sound clip \"" + j->get<std::string>() + "\"");
    v = std::move(c);
}

} // namespace lb
