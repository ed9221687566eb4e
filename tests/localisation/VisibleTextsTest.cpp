// Every text and caption the game shows is localised: in the shipped prefabs and scenes, a
// UI text with letters in it, and an image showing a caption sprite, carries its text key
// (an AsignadorTextos on the same object, or the message panel's own keys). Texts that are
// numbers, names or the level title are excepted: they are filled in by the game or say
// the same in every language. A failure names the file and the object to fix.
#include "content_levels/LevelRun.hpp"

#include "level/LevelManager.hpp"
#include "platform/Log.hpp"
#include "platform/Regex.hpp"
#include "platform/ui/Text.hpp"
#include "screens/MenuFinNivel.hpp"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace lb;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Objects whose text the game writes itself, or that reads the same in every language.
bool Excepted(const std::string& objectName) {
    static const char* const names[] = {
        "TxtNivel", // the level title, from the scene name
    };
    for (const char* n : names)
        if (objectName == n) return true;
    return false;
}

bool HasLetters(const std::string& text) { return Regex::IsMatch(text, "\\p{L}"); }

const json* ComponentOf(const json& node, const char* type) {
    if (!node.contains("components")) return nullptr;
    for (const json& c : node["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Walks one object tree, noting each object that shows unkeyed words.
void Check(const json& node, const std::string& path, std::vector<std::string>& problems) {
    if (!node.is_object()) return;
    const std::string name = node.value("name", node.value("prefab", std::string("?")));
    const std::string here = path.empty() ? name : path + "/" + name;
    const bool keyed = ComponentOf(node, "AsignadorTextos") != nullptr;
    if (!keyed && !Excepted(name)) {
        if (const json* t = ComponentOf(node, "Text"); t && HasLetters(t->value("text", "")))
            problems.push_back("object \"" + here + "\": text \"" + t->value("text", "") + "\" has no text key");
        if (const json* i = ComponentOf(node, "Image");
            i && i->value("sprite", "").rfind("Sprites/Textos/", 0) == 0)
            problems.push_back("object \"" + here + "\": caption \"" + i->value("sprite", "") + "\" has no text key");
    }
    if (node.contains("overrides"))
        for (const auto& [target, byType] : node["overrides"].items())
            if (byType.contains("Text") && HasLetters(byType["Text"].value("text", "")))
                problems.push_back("object \"" + here + "\": override of \"" + target + "\" sets text \"" +
                                   byType["Text"].value("text", "") + "\", which no key translates");
    if (node.contains("children"))
        for (const json& c : node["children"]) Check(c, here, problems);
}

std::vector<std::string> ProblemsIn(const fs::path& file) {
    std::ifstream in(file);
    const json doc = json::parse(in, nullptr, false, true);
    std::vector<std::string> problems;
    if (doc.is_discarded()) return {"not valid JSON"};
    if (doc.contains("root")) Check(doc["root"], "", problems);
    if (doc.contains("objects"))
        for (const json& o : doc["objects"]) Check(o, "", problems);
    return problems;
}

TEST(VisibleTexts, EveryShownTextCarriesItsKey) {
    const fs::path assets = App::DefaultAssetDir();
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(assets / "prefabs"))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // The scenes of the build list (the showcase is a test scene, not part of the game).
    std::ifstream build(assets / "build.json");
    const json buildList = json::parse(build); // kept: the loop walks into it
    for (const json& s : buildList["scenes"]) {
        const fs::path p = assets / s.get<std::string>();
        if (p.extension() == ".json") files.push_back(p);
    }
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& f : files)
        for (const std::string& problem : ProblemsIn(f))
            ADD_FAILURE() << fs::relative(f, assets).string() << ": " << problem;
}

// The end-of-level screen of a finished level reads English on an English device.
TEST(VisibleTexts, TheEndOfLevelScreenReadsEnglish) {
    lbtest::LevelRun run;
    run.engine.app().SetLanguage("en");
    ASSERT_TRUE(run.Load(1));
    run.Frames(5);
    run.Component<LevelManager>("LevelManager")->MostrarFinDeNivel();
    Log::SetQuiet(true);
    Log::StartCapture();
    run.Frames(200);
    Log::SetQuiet(false);
    const auto lines = Log::StopCapture();
    EXPECT_EQ(lines, std::vector<std::string>{"End of level: no readable profile, the results are not saved"})
        << "no player in this run";
    auto text = [&](const char* name) {
        Transform* t = run.scene().Find("CanvasFinNivel")->transform().FindDeep(name);
        return t ? t->gameObject().GetComponent<Text>()->text : std::string("(missing)");
    };
    EXPECT_EQ(text("TxtTitulo"), "LEVEL COMPLETED");
    EXPECT_EQ(text("EtqTiempo"), "TIME:");
    EXPECT_EQ(text("EtqPuntos"), "TOTAL SCORE:");
    EXPECT_EQ(text("TxtResetNivel"), "TRY AGAIN");
    EXPECT_EQ(text("TxtMenuPrincipal"), "MAIN MENU");
    EXPECT_EQ(text("TxtSigNivel"), "NEXT LEVEL");
    EXPECT_EQ(text("TxtTiempo").find(" m "), 1u) << "the values are the game's own";
}

} // namespace
