/*
 * Holds the layer names, the layer-pair collision table and gravity, and fills them from built-in
 * defaults or a JSON file. The table is one 32-bit mask per layer, changed through a setter that
 * writes both directions of a pair, so it stays symmetric. A load builds a separate object and
 * copies it over the target only once the whole file has passed its checks. One shared instance
 * serves the project, created by whichever comes first: an explicit successful load or the first
 * request for it.
 */
#include "platform/physics/PhysicsSettings.hpp"

#include "platform/App.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

namespace lb {

namespace {

constexpr std::uint32_t kAll = 0xFFFFFFFFu;

// The layers every scene relies on. Indices are only a storage detail: code and content
// look layers up by name.
constexpr const char* kDefaultLayers[] = {"Default",  "UI",       "CapaSuelo", "Personaje",
                                          "Enemigos", "Disparos", "Items",     "Efectos"};

// Gravity in game units/s^2. The hero jumps at 100 units/s and is about 8 units tall: at
// -200 a jump rises 25 units (about three hero heights, enough to reach the next ledge with
// the 75-unit/s air jump adding some 14 more) and lands after one second, which keeps the
// jump snappy without feeling floaty.
constexpr Vector2 kDefaultGravity{0.0f, -200.0f};

// Built on first call, so it is usable during static initialisation too. Null means that no
// project settings have been loaded or requested yet.
std::unique_ptr<PhysicsSettings>& ProjectSlot() {
    static std::unique_ptr<PhysicsSettings> slot;
    return slot;
}

} // namespace

PhysicsSettings::PhysicsSettings() : gravity(kDefaultGravity) {
    for (size_t i = 0; i < std::size(kDefaultLayers); ++i)
        names_[i] = kDefaultLayers[i];
    // The names must be in place before the lookups below. A name missing from the defaults would
    // give -1, which SetLayersCollide ignores without a word.
    collides_.fill(kAll);
    // UI objects never take part in the simulation; shots do not hit each other.
    const int ui = NameToLayer("UI"), shots = NameToLayer("Disparos");
    for (int l = 0; l < kLayerCount; ++l)
        SetLayersCollide(ui, l, false);
    SetLayersCollide(shots, shots, false);
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // Unnamed layers are stored as empty strings, so without this an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return names_[static_cast<size_t>(layer)];
}

bool PhysicsSettings::LayersCollide(int a, int b) const {
    // The range check also keeps the shift below 32, the width of a mask.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (collides_[static_cast<size_t>(a)] >> b) & 1u;
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    // Both directions are written: for layers 1 and 5, bit 5 of mask 1 and bit 1 of mask 5. When a
    // equals b the same bit is simply written twice.
    auto set = [&](int x, int y) {
        auto& m = collides_[static_cast<size_t>(x)];
        m = collide ? (m | (1u << y)) : (m & ~(1u << y));
    };
    set(a, b);
    set(b, a);
}

std::uint32_t PhysicsSettings::CollisionMask(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return 0;
    return collides_[static_cast<size_t>(layer)];
}

bool PhysicsSettings::LoadFile(const std::string& path, std::string& error) {
    std::string why;
    const std::optional<std::string> text = ReadTextFile(path, &why);
    if (!text) {
        error = path + ": cannot be read: " + why;
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    auto fail = [&](const std::string& field, const std::string& what) {
        error = path + ": field \"" + field + "\": " + what;
        return false;
    };
    if (j.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!j.is_object()) return fail("", "expected an object");

    // Starts from the defaults, so a file without "gravity" or "layers" keeps the built-in values
    // for that field.
    PhysicsSettings next;
    if (j.contains("gravity")) {
        const auto& g = j["gravity"];
        if (!g.is_array() || g.size() != 2 || !g[0].is_number() || !g[1].is_number())
            return fail("gravity", "expected [x, y]");
        next.gravity = {g[0].get<float>(), g[1].get<float>()};
        // A JSON number such as 1e39 is valid but too large for a float.
        if (!std::isfinite(next.gravity.x) || !std::isfinite(next.gravity.y))
            return fail("gravity", "expected finite numbers");
    }
    if (j.contains("layers")) {
        const auto& ls = j["layers"];
        if (!ls.is_array() || ls.size() > kLayerCount)
            return fail("layers", "expected a list of at most 32 layer names");
        // Clearing the default names first means the duplicate check sees just the file's own, and
        // layers past the end of the list stay unnamed.
        next.names_.fill({});
        for (size_t i = 0; i < ls.size(); ++i) {
            const std::string field = "layers[" + std::to_string(i) + "]";
            if (!ls[i].is_string()) return fail(field, "expected a layer name (\"\" for an unused layer)");
            const std::string name = ls[i].get<std::string>();
            if (name.size() > 64) return fail(field, "a layer name has at most 64 characters");
            if (!name.empty() && next.NameToLayer(name) >= 0)
                return fail(field, "\"" + name + "\" is named twice");
            next.names_[i] = name;
        }
        if (next.names_[0] != "Default") return fail("layers[0]", "layer 0 must be \"Default\"");
    }
    // Unlike names and gravity, the default ignored pairs are dropped even when the file has no
    // "ignoreCollisions": every pair then collides.
    next.collides_.fill(kAll);
    if (j.contains("ignoreCollisions")) {
        const auto& pairs = j["ignoreCollisions"];
        if (!pairs.is_array()) return fail("ignoreCollisions", "expected a list of [layer, layer] pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            const std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
            const auto& p = pairs[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                return fail(field, "expected [layer, layer]");
            const std::string a = p[0].get<std::string>(), b = p[1].get<std::string>();
            // "*" stands for every layer, so a layer can be taken out of the simulation at once.
            const int la = a == "*" ? -2 : next.NameToLayer(a);
            const int lb = b == "*" ? -2 : next.NameToLayer(b);
            if (la == -1) return fail(field, "unknown layer \"" + a + "\"");
            if (lb == -1) return fail(field, "unknown layer \"" + b + "\"");
            for (int x = 0; x < kLayerCount; ++x) {
                if (la != -2 && la != x) continue;
                for (int y = 0; y < kLayerCount; ++y)
                    if (lb == -2 || lb == y) next.SetLayersCollide(x, y, false);
            }
        }
    }
    *this = next;
    return true;
}

const PhysicsSettings& PhysicsSettings::Project() {
    auto& slot = ProjectSlot();
    if (!slot) {
        // The slot is filled before the file is read, so after a failure the defaults stay and
        // later calls do not try again.
        slot = std::make_unique<PhysicsSettings>();
        std::string error;
        PhysicsSettings loaded;
        if (loaded.LoadFile(App::DefaultAssetDir() + "/physics.json", error))
            *slot = loaded;
        else
            Log::Line("Physics settings: " + error + " (using the built-in defaults)");
    }
    return *slot;
}

bool PhysicsSettings::LoadProject(const std::string& path, std::string& error) {
    PhysicsSettings loaded;
    if (!loaded.LoadFile(path, error)) return false;
    // Assigning into an existing object keeps references handed out by Project() valid; they see
    // the new values. A failed load has already returned, leaving the slot as it was.
    auto& slot = ProjectSlot();
    if (!slot) slot = std::make_unique<PhysicsSettings>();
    *slot = loaded;
    return true;
}

} // namespace lb
