/*
 * Tests how layer names, the collision matrix and gravity are read from JSON, and how LayerMask
 * turns names into bits. The fixture writes each text to a temporary file, which PhysicsSettings
 * loads by path; failures are judged by the error string and by the settings staying unchanged.
 * The last test goes through the static LayerMask functions without loading a file itself.
 */
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/Log.hpp"
#include "platform/physics/LayerMask.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace lb;

namespace {

struct PhysicsSettingsFile : ::testing::Test {
    std::string path = ::testing::TempDir() + "physics_settings_test.json";
    // The unnamed stream closes when the statement ends, so LoadFile can read the complete text
    // straight after.
    void Write(const std::string& text) { std::ofstream(path) << text; }
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(PhysicsSettingsFile, TheProjectFileNamesTheLayersTheGameUses) {
    PhysicsSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(std::string(LASTBAR_SOURCE_DIR) + "/assets/physics.json", error)) << error;
    EXPECT_EQ(s.NameToLayer("Default"), 0);
    // An unknown name would give -1, so any index from 0 up means that the file defines the layer.
    for (const char* name : {"CapaSuelo", "Personaje", "UI", "Enemigos", "Disparos", "Items"})
        EXPECT_GE(s.NameToLayer(name), 0) << name;
    const int suelo = s.NameToLayer("CapaSuelo");
    EXPECT_TRUE(s.LayersCollide(suelo, s.NameToLayer("Personaje")));
    EXPECT_TRUE(s.LayersCollide(suelo, suelo));
    EXPECT_FALSE(s.LayersCollide(s.NameToLayer("UI"), suelo));
    EXPECT_LT(s.gravity.y, -100.0f);
}

TEST_F(PhysicsSettingsFile, ReadsLayersMatrixAndGravity) {
    // A layer's number is its position in the list, so A is 1 and B is 3. The star pairs B with
    // every layer, itself included.
    Write(R"({"gravity": [0, -50], "layers": ["Default", "A", "", "B"],
              "ignoreCollisions": [["A", "B"], ["B", "*"]]})");
    PhysicsSettings s;
    std::string error;
    ASSERT_TRUE(s.LoadFile(path, error)) << error;
    EXPECT_EQ(s.gravity, (Vector2{0, -50}));
    EXPECT_EQ(s.NameToLayer("B"), 3);
    EXPECT_EQ(s.NameToLayer(""), -1);
    EXPECT_EQ(s.LayerToName(2), "");
    EXPECT_EQ(s.LayerToName(40), "");
    EXPECT_FALSE(s.LayersCollide(1, 3));
    // This comes from the star entry alone, since no pair names Default and B directly.
    EXPECT_FALSE(s.LayersCollide(3, 0));
    EXPECT_FALSE(s.LayersCollide(3, 3));
    // Ignoring A against B must not stop A from meeting itself or Default.
    EXPECT_TRUE(s.LayersCollide(1, 1));
    EXPECT_TRUE(s.LayersCollide(0, 1));
}

TEST_F(PhysicsSettingsFile, BadFilesAreRejectedNamingTheField) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {R"({"gravity": [0]})", "field \"gravity\""},
        {R"({"layers": ["Default", "A", "A"]})", "field \"layers[2]\""},
        {R"({"layers": ["Ground"]})", "field \"layers[0]\""},
        {R"({"layers": ["Default", 3]})", "field \"layers[1]\""},
        {R"({"ignoreCollisions": [["Default", "Nope"]]})", "unknown layer \"Nope\""},
        {R"({"ignoreCollisions": [["Default"]]})", "field \"ignoreCollisions[0]\""},
    };
    for (const Case& c : cases) {
        Write(c.text);
        PhysicsSettings s;
        // A recognisable value set beforehand, so that a load which fails halfway and has already
        // written something shows up below.
        s.gravity = {1, 2};
        std::string error;
        EXPECT_FALSE(s.LoadFile(path, error)) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // List errors carry the index of the bad entry: the second "A" is the third layer, hence
        // layers[2].
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(s.gravity, (Vector2{1, 2})) << "a failed load leaves the settings alone";
    }
    PhysicsSettings s;
    std::string error;
    // A file that cannot be opened needs its own message, distinct from the one for broken JSON.
    EXPECT_FALSE(s.LoadFile(path + ".missing", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(PhysicsLayerMask, NamesAndMasks) {
    const int suelo = LayerMask::NameToLayer("CapaSuelo");
    const int personaje = LayerMask::NameToLayer("Personaje");
    // Strictly above 0, because 0 belongs to Default.
    ASSERT_GT(suelo, 0);
    EXPECT_EQ(LayerMask::LayerToName(suelo), "CapaSuelo");
    EXPECT_EQ(LayerMask::LayerToName(0), "Default");
    // A layer's bit is 1 shifted by its index, so layer 3 would give 8, and several names are
    // combined with or.
    EXPECT_EQ(LayerMask::GetMask({"CapaSuelo"}), 1 << suelo);
    EXPECT_EQ(LayerMask::GetMask({"CapaSuelo", "Personaje"}), (1 << suelo) | (1 << personaje));
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Personaje"}), 1 << personaje);

    // Capture has to start before the misspelt name is looked up, or its warning would be missed.
    Log::StartCapture();
    // The unknown name adds no bit and the known one still counts; the single log line quotes the
    // misspelt name.
    EXPECT_EQ(LayerMask::GetMask({"CapaSueloo", "Personaje"}), 1 << personaje);
    const auto lines = Log::StopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"CapaSueloo\""), std::string::npos);
    EXPECT_EQ(LayerMask::NameToLayer("CapaSueloo"), -1);
}

} // namespace
