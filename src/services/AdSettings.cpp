/*
 * Supplies the advert settings in layers: the struct's defaults, then the values of the JSON file,
 * then the environment variable on top. Get builds them on first use and hands out the stored
 * result from then on. Override fills the same store, so after it Get reads neither the file nor
 * the environment.
 */
#include "services/AdSettings.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/TextFile.hpp"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

namespace lb {
namespace {
std::unique_ptr<AdSettings> g_settings;
}

AdSettings AdSettings::Load(const std::string& file, std::string* error) {
    AdSettings s;
    const std::optional<std::string> text = ReadTextFile(file);
    // The last argument turns exceptions off: bad JSON, like the empty text standing in for an
    // unreadable file, comes back as a discarded value.
    const auto j = nlohmann::json::parse(text.value_or(std::string()), nullptr, false);
    if (!text || j.is_discarded() || !j.is_object()) {
        if (error) *error = file + ": cannot be read as advert settings";
        return s;
    }
    // A key that is absent or of the wrong type leaves the default in place.
    auto str = [&](const char* k, std::string& v) {
        if (j.contains(k) && j[k].is_string()) v = j[k].get<std::string>();
    };
    auto num = [&](const char* k, float& v) {
        if (j.contains(k) && j[k].is_number()) v = j[k].get<float>();
    };
    str("myAppId", s.appId);
    str("interstitialUnit", s.interstitialUnit);
    str("rewardedUnit", s.rewardedUnit);
    str("bannerUnit", s.bannerUnit);
    if (j.contains("enabled") && j["enabled"].is_boolean()) s.enabled = j["enabled"].get<bool>();
    num("failureRate", s.failureRate);
    num("loadSeconds", s.loadSeconds);
    num("interstitialCloseAfter", s.interstitialCloseAfter);
    num("rewardedSeconds", s.rewardedSeconds);
    return s;
}

void AdSettings::ApplyEnvironment(AdSettings& s, const char* value) {
    if (!value || !*value) return;
    const std::string v(value);
    // "fail:0.3" skips the five characters of the prefix and sets the rate to 0.3, leaving enabled
    // as it was; unrecognised text changes nothing.
    if (v == "off") s.enabled = false;
    else if (v == "on") s.enabled = true;
    else if (v.rfind("fail:", 0) == 0) s.failureRate = static_cast<float>(std::atof(v.c_str() + 5));
}

const AdSettings& AdSettings::Get() {
    if (!g_settings) {
        const std::string dir = Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir();
        std::string error;
        auto s = std::make_unique<AdSettings>(Load(dir + "/settings/ads.json", &error));
        if (!error.empty()) Log::Line(error);
        ApplyEnvironment(*s, std::getenv("LASTBAR_ADS"));
        g_settings = std::move(s);
    }
    return *g_settings;
}

// Replaces the stored object, so a reference taken from Get earlier must not be used after this.
void AdSettings::Override(const AdSettings& s) { g_settings = std::make_unique<AdSettings>(s); }

} // namespace lb
