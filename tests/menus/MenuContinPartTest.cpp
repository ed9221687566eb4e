// The continue panel with a build of the menu, five levels and the tutorial: labels from the
// scene file names, locked levels marked and unselectable, the selection clamped, deleting
// after the confirmation, and play loading the chosen level.
#include "MenuRun.hpp"

#include "menus/DropDownLevels.hpp"
#include "menus/DropDownPlayers.hpp"
#include "menus/MenuContinPart.hpp"
#include "persistence/Jugador.hpp"
#include "platform/Log.hpp"
#include "platform/render/Resources.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Toggle.hpp"

using namespace lb;
using lbtest::MenuRun;

namespace {

constexpr const char* kPanel = "CanvasMenu/CanvasContinuar";

// The class checks how the two drop-down lists follow the saved profiles. Each test saves its
// players before calling Open, because the lists are built on the panel's first frame and a
// profile written later would not be in them.
class ContinueGame : public ::testing::Test {
protected:
    MenuRun run;
    void Open() {
        std::vector<std::string> build;
        // The order fixes the numbers used below: the menu is build index 0, the five levels are 1
        // to 5 and the tutorial is 6. The level list leaves out the first and the last scene, so
        // option n loads scene n + 1; "Nivel 3N" is option 2 and scene 3.
        for (const char* p : {"scenes/MainMenu.json", "maps/Nivel_1.tmx", "maps/Nivel_2.tmx", "maps/Nivel_3N.tmx",
                              "maps/Oficina.tmx", "maps/Nivel_5.tmx", "maps/Tutorial.tmx"})
            build.push_back(run.engine.app().AssetPath(p));
        run.engine.scenes().SetBuildList(build);
        ASSERT_TRUE(run.Load());
        ASSERT_TRUE(run.Click("CanvasMenu/PanelPrincipal/BtnContinuar"));
        run.Frames(1); // the panel's first frame builds its lists
    }
    Dropdown& players() { return *run.Component<Dropdown>(std::string(kPanel) + "/DropdownPlayers"); }
    Dropdown& levels() { return *run.Component<Dropdown>(std::string(kPanel) + "/DropdownLevels"); }
    // The generic Dropdown and the game's DropDownLevels sit on the same object, so levels() gives
    // the options and the selection, and levelList() the locked indexes behind them.
    DropDownLevels& levelList() { return *run.Component<DropDownLevels>(std::string(kPanel) + "/DropdownLevels"); }
    std::vector<std::string> Labels(const Dropdown& d) {
        std::vector<std::string> out;
        for (const OptionData& o : d.options) out.push_back(o.text);
        return out;
    }
    std::string DropDownPlayersValue() {
        return run.Component<DropDownPlayers>(std::string(kPanel) + "/DropdownPlayers")->ValueDropDown();
    }
    bool NoSavedGameShown() {
        // The label object stays in the scene and its Text component is switched on or off, so a
        // missing component counts as not shown.
        auto* t = run.Component<Text>(std::string(kPanel) + "/TxtErrorCargar");
        return t && t->enabled();
    }
};

TEST_F(ContinueGame, APlayerAtLevelThreeSeesFiveLevelsTwoLockedAndPlaysLevelThree) {
    ASSERT_TRUE(run.Saved("Ana", 3));
    Open();
    EXPECT_EQ(Labels(players()), std::vector<std::string>{"Ana"});
    EXPECT_EQ(Labels(levels()), (std::vector<std::string>{"Nivel 1", "Nivel 2", "Nivel 3N", "Oficina", "Nivel 5"}));
    const SpriteRef lock = Resources::LoadAllSprites("Sprites/iconosMenu").at(0);
    // A profile at level 3 has options 0 to 2 open, with no image; options 3 and 4 carry the first
    // sprite of the sheet as their lock.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(levels().options[i].image, i >= 3 ? lock : nullptr) << i;
    EXPECT_EQ(levels().value(), 2);
    EXPECT_EQ(levelList().ValueDropDown(), "Nivel 3N");
    EXPECT_EQ(levelList().indexesToDisable, (std::vector<int>{3, 4}));
    EXPECT_FALSE(NoSavedGameShown());

    // Opened by a click, the locked entries cannot be chosen.
    run.engine.input().QueuePointer({PointerPhase::Press, {760, 320}, 0});
    run.engine.input().QueuePointer({PointerPhase::Release, {760, 320}, 0});
    run.Frames(1);
    ASSERT_TRUE(levels().IsExpanded());
    const auto entries = levels().listEntries();
    // The open list has one entry more than the five options. Entry 0 is passed over, so entry k
    // stands for option k - 1, and k <= 3 means options 0 to 2 can be chosen.
    ASSERT_EQ(entries.size(), 6u);
    for (size_t k = 1; k < entries.size(); ++k) EXPECT_EQ(entries[k]->interactable, k <= 3) << k;
    // Closing the list without choosing leaves option 2 selected, which is what the play button
    // then loads.
    levels().Hide();

    ASSERT_TRUE(run.Click(std::string(kPanel) + "/BtnContPart"));
    // This is checked before another frame runs, as the next frame replaces the menu with the
    // level.
    EXPECT_TRUE(run.Component<Canvas>("ObjLoading/CanvasLoading")->enabled());
    run.Frames(1);
    // Option 2 is scene 3, because the menu takes build index 0.
    EXPECT_EQ(run.sceneIndex(), 3);
    EXPECT_EQ(Jugador::sta_namePlayer, std::optional<std::string>("Ana"));
}

TEST_F(ContinueGame, EveryLevelIsOpenAtTheTutorialsNumberAndTheChoiceIsClamped) {
    // Level 6 is the tutorial's build index, one past the last real level. Unclamped, the
    // selection would be option 5, but the list ends at option 4.
    ASSERT_TRUE(run.Saved("Ana", 6));
    Open();
    EXPECT_TRUE(levelList().indexesToDisable.empty());
    for (const OptionData& o : levels().options) EXPECT_EQ(o.image, nullptr);
    EXPECT_EQ(levels().value(), 4);
    EXPECT_EQ(levelList().ValueDropDown(), "Nivel 5");
}

TEST_F(ContinueGame, DeletingTheOnlyPlayerEmptiesBothListsAndPlayDoesNothing) {
    ASSERT_TRUE(run.Saved("Ana", 2));
    Open();
    ASSERT_TRUE(run.Click(std::string(kPanel) + "/TxtBorrarPart"));
    run.Frames(1);
    // The confirmation takes the panel's place, so the panel cannot be found until the answer is
    // given; below it is back after accepting.
    EXPECT_FALSE(run.Object(kPanel));
    EXPECT_EQ(run.TextOf("CanvasMenu/CanvasConfirm/TxtNombreBorrar"), "Ana");
    ASSERT_TRUE(run.Click("CanvasMenu/CanvasConfirm/BtnAceptar"));
    run.Frames(1);
    EXPECT_FALSE(std::filesystem::exists(run.dataDir() / "Ana.dat"));
    ASSERT_TRUE(run.Object(kPanel));
    EXPECT_TRUE(players().options.empty());
    EXPECT_TRUE(levels().options.empty());
    EXPECT_TRUE(NoSavedGameShown());
    // The button still takes the click with both lists empty; the scene index staying 0 shows that
    // nothing was loaded.
    ASSERT_TRUE(run.Click(std::string(kPanel) + "/BtnContPart"));
    run.Frames(1);
    EXPECT_EQ(run.sceneIndex(), 0);
    EXPECT_TRUE(run.Object(kPanel));
}

TEST_F(ContinueGame, DeletingOneOfTwoShowsTheOtherWhileTheLevelsWaitForATouch) {
    ASSERT_TRUE(run.Saved("Ana", 2));
    ASSERT_TRUE(run.Saved("Bea", 5));
    Open();
    // The test does not assume which player is listed first; the expected values are worked out
    // from the name found.
    const std::string first = DropDownPlayersValue();
    const std::string other = first == "Ana" ? "Bea" : "Ana";
    // With Ana at level 2, levels 3, 4 and 5 are locked, which makes three; Bea at level 5 has
    // none locked.
    const int firstLocked = first == "Ana" ? 3 : 0;
    EXPECT_EQ(levelList().indexesToDisable.size(), static_cast<size_t>(firstLocked));

    // Cancel first: nothing goes.
    ASSERT_TRUE(run.Click(std::string(kPanel) + "/TxtBorrarPart"));
    ASSERT_TRUE(run.Click("CanvasMenu/CanvasConfirm/TxtCancelar"));
    run.Frames(1);
    EXPECT_TRUE(std::filesystem::exists(run.dataDir() / (first + ".dat")));
    ASSERT_TRUE(run.Object(kPanel));

    ASSERT_TRUE(run.Click(std::string(kPanel) + "/TxtBorrarPart"));
    ASSERT_TRUE(run.Click("CanvasMenu/CanvasConfirm/BtnAceptar"));
    run.Frames(1);
    EXPECT_EQ(DropDownPlayersValue(), other);
    EXPECT_EQ(levelList().indexesToDisable.size(), static_cast<size_t>(firstLocked)); // not rebuilt yet
    // Selecting the player list is what refreshes the levels. If Ana was deleted, Bea's count of 0
    // replaces the old 3; if Bea was, Ana's 3 replaces the 0.
    run.Component<DropDownPlayers>(std::string(kPanel) + "/DropdownPlayers")->OnSelect();
    EXPECT_EQ(levelList().indexesToDisable.size(), static_cast<size_t>(first == "Ana" ? 0 : 3));
}

TEST(DropDownLevels, LabelsComeFromTheSceneFileNames) {
    // The folder and the extension go, and the first underscore becomes a space. Anything from a
    // second underscore on is dropped, so Nivel_3_bis gives "Nivel 3", while a name with no
    // underscore stays whole.
    const std::pair<const char*, const char*> cases[] = {{"maps/Nivel_3.tmx", "Nivel 3"},
                                                        {"maps/Nivel_7N.tmx", "Nivel 7N"},
                                                        {"scenes/Oficina.json", "Oficina"},
                                                        {"maps/Nivel_3_bis.tmx", "Nivel 3"}};
    for (const auto& [path, label] : cases) EXPECT_EQ(DropDownLevels::Etiqueta(path), label) << path;
}

} // namespace
