/*
 * Checks how the device language is worked out, from the locale variables to a SystemLanguage. The
 * first test sets the four variables for each case and compares both the two-letter code and the
 * resulting language with no engine running. The second starts an engine and shows that
 * SetLanguage overrides the locale; the third classifies codes directly. The variables belong to
 * the whole process, so LocaleEnvironment must be constructed before a test changes them, and its
 * destructor restores them.
 */
#include "localisation/ControladorDiccionarios.hpp"

#include "platform/App.hpp"
#include "platform/Engine.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace lb;

namespace {

// Sets the locale variables for one test and puts the original values back afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            // Copies the value, since the pointer from getenv may not survive a later setenv. An
            // unset variable is kept as nullopt, apart from one set to an empty string.
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
        }
    }
    ~LocaleEnvironment() {
        // saved_ follows the order of kVars, so index i refers to the same variable in both.
        for (size_t i = 0; i < std::size(kVars); ++i) Set(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* var, const char* value) {
        // The final 1 makes setenv replace an existing value; a null value removes the variable
        // instead of leaving it empty.
        if (value) setenv(var, value, 1);
        else unsetenv(var);
    }

private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::optional<std::string>> saved_;
};

TEST(LocalisationDeviceLanguage, EnvironmentRules) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language; // GNU preference list, read through SDL when nothing else is set
        const char* code;
        SystemLanguage expected;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG. With "de_DE@euro", "es_ES" and
    // "en_US" the first wins, its region and modifier are dropped, and "de" is classed as Other.
    // Empty strings count as unset: "", "" and "es_MX" give "es".
    const Case cases[] = {
        {"es_ES.UTF-8", nullptr, nullptr, nullptr, "es", SystemLanguage::Spanish},
        {nullptr, nullptr, "en_GB.UTF-8", nullptr, "en", SystemLanguage::English},
        {nullptr, nullptr, "fr_FR.UTF-8", nullptr, "fr", SystemLanguage::Other},
        {nullptr, "es_AR", "en_US.UTF-8", nullptr, "es", SystemLanguage::Spanish},
        {"de_DE@euro", "es_ES", "en_US", nullptr, "de", SystemLanguage::Other},
        {"", "", "es_MX", nullptr, "es", SystemLanguage::Spanish},
        {"EN_us", nullptr, nullptr, nullptr, "en", SystemLanguage::English},
        {nullptr, nullptr, "es-419", nullptr, "es", SystemLanguage::Spanish},
        // The plain C locale asks for untranslated messages; a later variable may not override it.
        {"C", nullptr, "es_ES.UTF-8", nullptr, "en", SystemLanguage::English},
        {nullptr, nullptr, "C.UTF-8", "es", "en", SystemLanguage::English},
        {nullptr, "POSIX", "es_ES", nullptr, "en", SystemLanguage::English},
        {nullptr, nullptr, nullptr, "pt_BR:en", "pt", SystemLanguage::Other},
        {nullptr, nullptr, nullptr, "es", "es", SystemLanguage::Spanish},
        {nullptr, nullptr, nullptr, nullptr, "en", SystemLanguage::English},
    };
    LocaleEnvironment env;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " / " + (c.lcMessages ? c.lcMessages : "-") + " / " +
                     (c.lang ? c.lang : "-") + " / " + (c.language ? c.language : "-"));
        // All four are written for every case, nulls included, so nothing remains from the
        // previous case or from the machine running the tests.
        LocaleEnvironment::Set("LC_ALL", c.lcAll);
        LocaleEnvironment::Set("LC_MESSAGES", c.lcMessages);
        LocaleEnvironment::Set("LANG", c.lang);
        LocaleEnvironment::Set("LANGUAGE", c.language);
        EXPECT_EQ(App::LanguageFromEnvironment(), c.code);
        // With no engine running, lookups read the environment themselves.
        ASSERT_FALSE(Engine::HasCurrent());
        EXPECT_EQ(ControladorDiccionarios::DeviceLanguage(), c.expected);
    }
}

TEST(LocalisationDeviceLanguage, CommandLineCodeOverridesTheLocale) {
    // Declared before the engine, so it is destroyed after it and the locale stays in place for
    // the engine's whole life.
    LocaleEnvironment env;
    LocaleEnvironment::Set("LC_ALL", "es_ES.UTF-8");
    Engine engine;
    EXPECT_EQ(ControladorDiccionarios::DeviceLanguage(), SystemLanguage::Spanish);
    engine.app().SetLanguage("en");
    EXPECT_EQ(ControladorDiccionarios::DeviceLanguage(), SystemLanguage::English);
    engine.app().SetLanguage("fr");
    EXPECT_EQ(ControladorDiccionarios::DeviceLanguage(), SystemLanguage::Other);
}

TEST(LocalisationDeviceLanguage, CodeClassification) {
    struct Case {
        const char* code;
        SystemLanguage expected;
    };
    // Case and region do not affect the result, but the full language part must match: "eu" and
    // "e" share a first letter with "es" and "en" and are still Other.
    const Case cases[] = {
        {"es", SystemLanguage::Spanish},  {"es_ES", SystemLanguage::Spanish}, {"Es", SystemLanguage::Spanish},
        {"en", SystemLanguage::English},  {"en-US", SystemLanguage::English}, {"EN", SystemLanguage::English},
        {"fr", SystemLanguage::Other},    {"eu", SystemLanguage::Other},      {"e", SystemLanguage::Other},
        {"", SystemLanguage::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(ControladorDiccionarios::LanguageOf(c.code), c.expected) << c.code;
}

} // namespace
