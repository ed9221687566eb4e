// The developers' level chooser: every scene of the build but the menu, by name, and the
// button loading the chosen one; only its own flag opens it.
#include "MenuRun.hpp"

#include "app/CommandLine.hpp"
#include "app/RunGame.hpp"
#include "menus/MenuDebug.hpp"
#include "platform/ui/Dropdown.hpp"

#include <sstream>

using namespace lb;
using lbtest::MenuRun;

namespace {

struct Chooser {
    MenuRun run;
    // The chooser's scene is loaded by its file and not by a build index, so it works without
    // being in the build list. The list has to be set before the load, since the options are
    // filled from it as the scene starts.
    explicit Chooser(const std::vector<const char*>& scenes) {
        std::vector<std::string> build;
        for (const char* p : scenes) build.push_back(run.engine.app().AssetPath(p));
        run.engine.scenes().SetBuildList(build);
        std::string error;
        // ASSERT_TRUE returns from the function with a value-less return of its own and cannot be
        // used in a constructor, so a failed load is recorded here and the test goes on.
        EXPECT_TRUE(run.engine.scenes().LoadFileNow(run.engine.app().AssetPath("scenes/MenuDebug.json"), error)) << error;
        run.Frames(1);
    }
    Dropdown& list() { return *run.Component<Dropdown>("CanvasDebug/Dropdown_debug"); }
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (const OptionData& o : list().options) out.push_back(o.text);
        return out;
    }
};

TEST(MenuDebug, ListsEveryLevelAndTheTutorialByNameAndLoadsTheChosenOne) {
    // Each pair is an option and the scene it must load. The menu is left out of the list, so the
    // scene is the option plus one: option 2, the tutorial, is scene 3.
    const std::pair<int, int> choices[] = {{1, 2}, {2, 3}, {0, 1}};
    for (const auto& [option, scene] : choices) {
        // Loading a level replaces the chooser, so every choice starts from a new engine.
        Chooser c({"scenes/MainMenu.json", "maps/Nivel_1.tmx", "maps/Nivel_2.tmx", "maps/Tutorial.tmx"});
        EXPECT_EQ(c.Labels(), (std::vector<std::string>{"Nivel_1", "Nivel_2", "Tutorial"}));
        c.list().SetValue(option);
        ASSERT_TRUE(c.run.Click("CanvasDebug/BtnCargar"));
        c.run.Frames(1);
        EXPECT_EQ(c.run.sceneIndex(), scene);
    }
}

TEST(MenuDebug, ABuildOfOnlyTheMenuListsNothingAndLoadsNothing) {
    Chooser c({"scenes/MainMenu.json"});
    EXPECT_TRUE(c.Labels().empty());
    ASSERT_TRUE(c.run.Click("CanvasDebug/BtnCargar"));
    c.run.Frames(1);
    EXPECT_EQ(c.run.scene().name(), "MenuDebug");
}

TEST(MenuDebug, ASecondFillListsTheScenesAgain) {
    Chooser c({"scenes/MainMenu.json", "maps/Nivel_1.tmx", "maps/Tutorial.tmx"});
    // The scene's start has already filled the list once. Filling adds to the options without
    // emptying them, so two names become four.
    c.run.Component<MenuDebug>("CanvasDebug")->LlenarComboDebug();
    EXPECT_EQ(c.Labels(), (std::vector<std::string>{"Nivel_1", "Tutorial", "Nivel_1", "Tutorial"}));
}

TEST(MenuDebug, OnlyItsFlagOpensItAndHelpSaysSo) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--debug-levels", "--headless"}, cl, error)) << error;
    EXPECT_TRUE(cl.debugLevels);
    // The flag is refused together with --scene, and also when it is given a value.
    EXPECT_FALSE(CommandLine::Parse({"--debug-levels", "--scene", "1"}, cl, error));
    EXPECT_FALSE(CommandLine::Parse({"--debug-levels=1"}, cl, error));
    EXPECT_NE(CommandLine::Usage().find("--debug-levels"), std::string::npos);

    const auto dir = std::filesystem::temp_directory_path() / ("lastbar-debug-" + std::to_string(::getpid()));
    std::ostringstream out, err;
    ASSERT_EQ(RunGame({"--headless", "--debug-levels", "--frames", "2", "--state", "--data-dir", dir.string()}, out, err),
              0)
        << err.str();
    // The state is searched as text, so the match depends on JSON written without spaces.
    EXPECT_NE(out.str().find("\"sceneName\":\"MenuDebug\""), std::string::npos) << out.str();
    std::filesystem::remove_all(dir);
}

} // namespace
