// UI components built from a scene file: each reads its editor values and finds the
// objects it names.
#include "platform/content/ContentFixture.hpp"

#include "platform/Log.hpp"
#include "platform/ui/Bar.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Dropdown.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/InputField.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/RegisterUiComponents.hpp"
#include "platform/ui/Text.hpp"

using namespace lb;
using namespace lbtest;

namespace {

// The UI component types have to be registered before a test loads objects that name them.
class UiContent : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterUiComponents();
    }
};

// Object references are paths from the root, and here they point to children that come later in
// the text than the component naming them. Some values are meant to be corrected on loading: the
// bar's size is above 1, and "Íñigo" has five characters for a limit of 4. The button names no
// target graphic, to show what it picks by itself.
constexpr const char* kHud = R"(
{"name": "CanvasInfo", "components": [
   {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 40, "sortingOrder": 4}],
 "children": [
   {"name": "TxtNivel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 20], "sizeDelta": [300, 40]},
      {"type": "Text", "text": "Nivel 1", "fontSize": 30, "alignment": "MiddleCenter", "bold": true,
       "color": [1, 0.5, 0, 1]}]},
   {"name": "BarraVida", "components": [
      {"type": "Bar", "size": 1.5, "fillImage": "CanvasInfo/BarraVida/Fill"}],
    "children": [{"name": "Fill", "components": [
       {"type": "Image", "raycastTarget": false, "imageType": "Filled", "fillMethod": "Vertical"}]}]},
   {"name": "BtnPausa", "components": [
      {"type": "Image"}, {"type": "Button", "interactable": false, "pressedColor": [0.5, 0.5, 0.5, 1]}]},
   {"name": "TxtNombre", "components": [
      {"type": "Image"},
      {"type": "InputField", "characterLimit": 4, "text": "Íñigo", "textComponent": "CanvasInfo/TxtNombre/Texto"}],
    "children": [{"name": "Texto", "components": [{"type": "Text"}]}]},
   {"name": "DropdownLevels", "components": [
      {"type": "Image"},
      {"type": "Dropdown", "options": ["Nivel 1", "Nivel 2", "Nivel 3"], "value": 1,
       "captionText": "CanvasInfo/DropdownLevels/Label"}],
    "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
   {"name": "Joystick", "components": [{"type": "Image"}, {"type": "Joystick", "handle": "CanvasInfo/Joystick/Handle"}],
    "children": [{"name": "Handle", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
 ]}
)";

TEST_F(UiContent, ComponentsReadTheirValuesAndReferences) {
    std::string error;
    // A failed load stops the test here and prints the loader's message, since the checks below
    // need the objects.
    ASSERT_TRUE(LoadObjects(kHud, error)) << error;
    engine.Frame(1 / 60.0f); // Start resolves the rest

    const auto* canvas = Probe<Canvas>("CanvasInfo");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->planeDistance, 40);
    EXPECT_EQ(canvas->sortingOrder, 4);

    const auto* text = Probe<Text>("CanvasInfo/TxtNivel");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Nivel 1");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(text->bold);
    EXPECT_EQ(text->color, (Color{1, 0.5f, 0, 1}));
    // Anchors and pivot are at the top left and the canvas starts at (0, 0), so position and size
    // come through unchanged.
    EXPECT_EQ(ScreenRectOf(text->gameObject()), (ScreenRect{10, 20, 300, 40}));

    const auto* bar = Probe<Bar>("CanvasInfo/BarraVida");
    // The 1.5 from the content is clamped to a full bar.
    EXPECT_EQ(bar->Size(), 1);
    EXPECT_EQ(bar->fillImage.get(), Probe<Image>("CanvasInfo/BarraVida/Fill"));
    const auto* fill = Probe<Image>("CanvasInfo/BarraVida/Fill");
    EXPECT_FALSE(fill->raycastTarget);
    EXPECT_EQ(fill->type, ImageType::Filled);

    const auto* button = Probe<Button>("CanvasInfo/BtnPausa");
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(button->colors.pressed, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Without a name in the content, the button takes the Image on its own object.
    EXPECT_EQ(button->targetGraphic.get(), Probe<Image>("CanvasInfo/BtnPausa"));

    const auto* field = Probe<InputField>("CanvasInfo/TxtNombre");
    EXPECT_EQ(field->text(), "Íñig"); // four characters
    // The content gives this Text no string, so what it shows was put there by the field, already
    // cut to the limit.
    EXPECT_EQ(Probe<Text>("CanvasInfo/TxtNombre/Texto")->text, "Íñig");

    const auto* dropdown = Probe<Dropdown>("CanvasInfo/DropdownLevels");
    EXPECT_EQ(dropdown->value(), 1);
    // The value is an index from zero, so 1 picks the second option and its label goes to the
    // caption.
    EXPECT_EQ(Probe<Text>("CanvasInfo/DropdownLevels/Label")->text, "Nivel 2");

    EXPECT_EQ(Probe<Joystick>("CanvasInfo/Joystick")->handle.get(),
              Probe<RectTransform>("CanvasInfo/Joystick/Handle"));
}

// Each onClick entry is an object name, a dot and a method name, with an optional argument after a
// colon. Names are looked up at the click and not at loading: neither "Menu" nor "Nadie" exists
// when the button is loaded, and that is no error.
TEST_F(UiContent, AButtonWiredByNameSendsItsMessagesThenCallsItsListeners) {
    std::string error;
    ASSERT_TRUE(LoadObjects(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "BtnSi", "components": [{"type": "Image"},
           {"type": "Button", "onClick": ["Menu.Responder:SI", "Menu.Contar", "Nadie.Contar"]}]}]})",
                            error))
        << error;
    std::vector<std::string> calls;
    auto* menu = engine.scenes().activeScene().CreateObject("Menu")->AddComponent<Behaviour>();
    // The argument arrives as a std::string inside the std::any; any_cast would throw for another
    // type.
    menu->RegisterMethod("Responder", [&](const std::any& a) { calls.push_back(std::any_cast<std::string>(a)); });
    menu->RegisterMethod("Contar", [&] { calls.push_back("contar"); });
    auto* button = Probe<Button>("Canvas/BtnSi");
    ASSERT_NE(button, nullptr);
    button->onClick.AddListener([&] { calls.push_back("listener"); });
    Log::StartCapture();
    button->Click();
    // The missing object costs one log line and does not stop the click: the listener still runs
    // after it.
    EXPECT_EQ(Log::StopCapture(),
              std::vector<std::string>{"Button \"BtnSi\": no active object \"Nadie\" with Contar"});
    EXPECT_EQ(calls, (std::vector<std::string>{"SI", "contar", "listener"}));

    // In turn: no dot, no object name, no method name, the colon before the dot, and no method
    // name before an argument. Unlike an unknown object, a malformed entry is refused on loading.
    for (const char* bad : {"Sideways", ".Metodo", "Menu.", "Menu:SI.Metodo", "Menu.:SI"}) {
        // The bad entry is spliced between two raw strings. For "Menu." the list becomes
        // ["Menu."].
        const std::string objects =
            std::string(R"({"name": "Bad", "components": [{"type": "Button", "onClick": [")") + bad + R"("]}]})";
        EXPECT_FALSE(LoadObjects(objects, error)) << bad;
        EXPECT_NE(error.find("field \"onClick\""), std::string::npos) << error;
    }
}

// A component and one of its fields that takes a name from a fixed set. A new field of that kind
// can be covered by adding a pair to the list below.
struct BadValue {
    const char* component;
    const char* field;
};
class UiContentErrors : public UiContent, public ::testing::WithParamInterface<BadValue> {};

TEST_P(UiContentErrors, UnknownNamesAreContentErrorsNamingTheField) {
    const BadValue c = GetParam();
    // For Canvas and renderMode this builds {"name": "Bad", "components": [{"type": "Canvas",
    // "renderMode": "Sideways"}]}, so the named value is the one thing that can be refused.
    const std::string objects = std::string(R"({"name": "Bad", "components": [{"type": ")") + c.component +
                                R"(", ")" + c.field + R"(": "Sideways"}]})";
    std::string error;
    EXPECT_FALSE(LoadObjects(objects, error));
    // The message has to give both the field and the rejected value, so that whoever edits the
    // content can find the entry.
    EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
    EXPECT_NE(error.find("Sideways"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(UiContentCases, UiContentErrors,
                         ::testing::Values(BadValue{"Canvas", "renderMode"}, BadValue{"Text", "alignment"},
                                           BadValue{"Image", "imageType"}, BadValue{"Image", "fillMethod"}));

} // namespace
