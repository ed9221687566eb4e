// Content files are data from outside the code: whatever they hold, loading reports an error
// or succeeds, and never takes the game down. Mutants of good files, with a fixed seed so a
// failure can be replayed.
#include "platform/content/ContentFixture.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/physics/RegisterPhysicsComponents.hpp"
#include "platform/render/RegisterRenderComponents.hpp"
#include "platform/render/Resources.hpp"

#include <random>
#include <sstream>
#include <unistd.h>

using namespace lb;
using namespace lbtest;
using json = nlohmann::json;

namespace {

const std::string kFixtures = std::string(LASTBAR_SOURCE_DIR) + "/tests/fixtures/content";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every value of a document, for picking one to replace.
void Collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
        for (auto& child : j)
            Collect(child, out);
}

json RandomValue(std::mt19937& rng) {
    switch (rng() % 10) {
    case 0:
        return nullptr;
    case 1:
        return true;
    case 2:
        return -1;
    case 3:
        return 1e300;
    case 4:
        return 2147483648LL;
    case 5:
        return "";
    case 6:
        return "../..";
    case 7:
        return json::array({1, "a", nullptr});
    case 8:
        return json::object({{"prefab", "Coin"}});
    default:
        return json::array();
    }
}

class ContentRobustness : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        engine.app().SetAssetDir(kFixtures);
        Resources::ClearCache();
        PrefabLibrary::Instance().SetDirectory(kFixtures + "/prefabs");
    }
    void TearDown() override {
        Resources::ClearCache();
        ContentTest::TearDown();
    }
    // Loads the file; a failure must come with a one-line message.
    void ExpectLoadsOrReports(const std::string& path, const std::string& what) {
        std::string error;
        const bool ok = engine.scenes().LoadFileNow(path, error);
        if (!ok) {
            EXPECT_FALSE(error.empty()) << what;
            EXPECT_EQ(error.find('\n'), std::string::npos) << what;
        }
    }
};

TEST_F(ContentRobustness, MutatedScenesLoadOrReport) {
    const json good =
        json::parse(ReadFile(std::string(LASTBAR_SOURCE_DIR) + "/tests/fixtures/scenes/FallingBoxes.json"));
    json withPrefabs = good;
    withPrefabs["objects"].push_back(
        {{"prefab", "Coin"},
         {"name", "C1"},
         {"overrides", {{"ContentProbe", {{"speed", 2}, {"target", "Caja1"}}}}}});
    std::mt19937 rng(20240601u);
    for (int round = 0; round < 400; ++round) {
        json doc = withPrefabs;
        for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k) {
            std::vector<json*> values; // collected again: a replacement frees what was below it
            Collect(doc, values);
            *values[rng() % values.size()] = RandomValue(rng);
        }
        ExpectLoadsOrReports(Write("mutant.json", doc.dump()), doc.dump());
    }
}

TEST_F(ContentRobustness, MutatedMapsLoadOrReport) {
    const std::string good = ReadFile(kFixtures + "/maps/Ground.tmx");
    // The map refers to its sheet next to it; mutants live in the same place.
    const std::string path = kFixtures + "/maps/mutant-" + std::to_string(::getpid()) + ".tmx";
    const std::string junk = "-0x9,\"<>&e.";
    std::mt19937 rng(77u);
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k) {
            // Digits are where sizes, tile numbers and coordinates live.
            std::size_t at = rng() % text.size();
            while (at < text.size() && !std::isdigit(static_cast<unsigned char>(text[at])))
                ++at;
            if (at < text.size()) text[at] = junk[rng() % junk.size()];
        }
        std::ofstream(path, std::ios::binary) << text;
        ExpectLoadsOrReports(path, "round " + std::to_string(round));
    }
    std::filesystem::remove(path);
}

} // namespace
