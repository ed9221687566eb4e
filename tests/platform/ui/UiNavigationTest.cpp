// Menus without a pointer: arrows move to the nearest control that way, Tab in reading
// order, Return presses; only the topmost navigable canvas takes part.
#include "UiFixture.hpp"

#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

using namespace lb;
using namespace lb::test;

namespace {

class UiNavigationTest : public UiFixture {
protected:
    void SetUp() override {
        menu = MakeCanvas("Menu");
        menu->GetComponent<Canvas>()->navigation = true;
        // Two columns of two, and one centred below.
        for (const auto& [name, r] : std::vector<std::pair<std::string, ScreenRect>>{
                 {"Nueva", {200, 100, 300, 80}}, {"Continuar", {600, 100, 300, 80}},
                 {"Puntos", {200, 250, 300, 80}}, {"Creditos", {600, 250, 300, 80}}, {"Salir", {400, 400, 300, 80}}}) {
            GameObject* g = MakeBox(name, menu, r);
            g->AddComponent<Button>()->onClick.AddListener([this, name = name] { clicked.push_back(name); });
        }
        Step();
    }
    void Press(lb::Key k) {
        engine.input().QueueKey(k, true);
        Step();
        engine.input().QueueKey(k, false);
        Step();
    }
    std::string Selected() {
        GameObject* g = EventSystem::current()->currentSelectedGameObject();
        return g ? g->name : "";
    }
    GameObject* menu = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(UiNavigationTest, ArrowsMoveToTheNearestControlThatWayAndReturnPressesIt) {
    Press(Key::Return); // nothing chosen yet: nothing pressed
    EXPECT_TRUE(clicked.empty());
    Press(Key::Down); // the first key chooses the first control in reading order
    EXPECT_EQ(Selected(), "Nueva");
    const std::pair<lb::Key, const char*> path[] = {{Key::Right, "Continuar"}, {Key::Down, "Creditos"},
                                                    {Key::Down, "Salir"},      {Key::Up, "Puntos"},
                                                    {Key::Left, "Puntos"}, // nothing further left
                                                    {Key::Tab, "Creditos"},    {Key::Tab, "Salir"},
                                                    {Key::Tab, "Nueva"}};
    for (const auto& [key, expect] : path) {
        Press(key);
        EXPECT_EQ(Selected(), expect) << KeyName(key);
    }
    Press(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"Nueva"});
}

TEST_F(UiNavigationTest, OnlyTheTopmostNavigableCanvasTakesTheKeys) {
    GameObject* view = MakeCanvas("Vista", 10);
    GameObject* close = MakeBox("Cerrar", view, {1000, 50, 80, 80});
    close->AddComponent<Button>()->onClick.AddListener([this] { clicked.push_back("Cerrar"); });
    GameObject* hud = MakeCanvas("Hud", 20); // on top, but not navigable
    MakeBox("Pausa", hud, {20, 20, 80, 80})->AddComponent<Button>();
    Step();
    Press(Key::Down);
    EXPECT_EQ(Selected(), "Nueva"); // the view is not navigable yet
    view->GetComponent<Canvas>()->navigation = true;
    Press(Key::Down);
    EXPECT_EQ(Selected(), "Cerrar");
    Press(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"Cerrar"});

    // A view that moves things with the keys itself: nothing below it is navigated or pressed.
    GameObject* editor = MakeCanvas("Editor", 30);
    editor->GetComponent<Canvas>()->keepsKeys = true;
    Step();
    Press(Key::Tab);
    Press(Key::Return);
    EXPECT_EQ(Selected(), "Cerrar");
    EXPECT_EQ(clicked, std::vector<std::string>{"Cerrar"});
    editor->SetActive(false);
    Press(Key::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Cerrar", "Cerrar"}));
}

TEST_F(UiNavigationTest, AFocusedFieldKeepsLeftRightAndReturnForItsEdit) {
    GameObject* fieldObj = MakeBox("Nombre", menu, {400, 550, 300, 60}); // under "Salir"
    GameObject* label = MakeBox("Texto", fieldObj, {0, 0, 400, 60}, false);
    label->AddComponent<Text>();
    auto* field = fieldObj->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    Step();
    EventSystem::current()->SetSelectedGameObject(fieldObj);
    EXPECT_TRUE(field->isFocused());
    Press(Key::Right);
    EXPECT_EQ(Selected(), "Nombre");
    Press(Key::Return); // ends the edit, presses nothing
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_TRUE(clicked.empty());
    Press(Key::Return); // now the selected, unfocused field: Return focuses it again, only that
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
    Press(Key::Up);
    EXPECT_EQ(Selected(), "Salir");
}

} // namespace
