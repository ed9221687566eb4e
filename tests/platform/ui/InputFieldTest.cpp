/*
 * Drives an input field as a player would, with taps, typed text and keys queued on the engine,
 * then checks its text, its focus and its two callbacks. Queued input takes effect in a frame, so
 * the helpers step the engine before a test reads anything. Focus has to come first: a test taps
 * the field and then types, while the fixture's listeners log each change and each ended edit. The
 * last tests call the UTF-8 functions directly, without an engine.
 */
#include "UiFixture.hpp"

#include "platform/ui/InputField.hpp"
#include "platform/ui/Text.hpp"

using namespace lb;
using namespace lb::test;

namespace {

class UiInputField : public UiFixture {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Canvas");
        // Covers x 100 to 500 and y 100 to 150, so a tap at (200, 120) lands on the field and one
        // at (900, 600) misses it.
        GameObject* obj = MakeBox("TxtNombre", canvas, {100, 100, 400, 50});
        GameObject* ph = MakeBox("Placeholder", obj, {0, 0, 400, 50}, false);
        placeholder = ph->AddComponent<Text>();
        placeholder->text = "Nombre...";
        GameObject* tx = MakeBox("Text", obj, {0, 0, 400, 50}, false);
        shown = tx->AddComponent<Text>();
        field = obj->AddComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](const std::string& t) { values.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
        Step();
    }
    void Type(const std::string& s) {
        engine.input().QueueText(s);
        Step();
    }
    // Press and release get a frame each, so calls in a row count as separate presses. One call
    // takes 2/60 s of engine time, which matters to a test that depends on timing.
    void Key(lb::Key k) {
        engine.input().QueueKey(k, true);
        Step();
        engine.input().QueueKey(k, false);
        Step();
    }

    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> values, ended;
};

TEST_F(UiInputField, TypingNeedsFocusFromAClick) {
    Type("Ana");
    EXPECT_EQ(field->text(), "");
    Tap(200, 120);
    EXPECT_TRUE(field->isFocused());
    Type("Ana");
    EXPECT_EQ(field->text(), "Ana");
    EXPECT_EQ(shown->text, "Ana");
    EXPECT_FALSE(placeholder->enabled());
}

TEST_F(UiInputField, ACaretBlinksAfterTheTextWhileFocused) {
    EXPECT_EQ(field->caret(), nullptr);
    Tap(200, 120);
    Type("Ana");
    ASSERT_NE(field->caret(), nullptr);
    EXPECT_TRUE(field->caret()->activeInHierarchy());
    const ScreenRect bar = ScreenRectOf(*field->caret());
    // The text starts at the box's left edge, x 100, so its right end is 100 plus its own width.
    const float textRight = 100 + shown->PreferredSize().x;
    EXPECT_NEAR(bar.x, textRight + 2, 1.0f); // upper-left text: right after its last letter
    EXPECT_GT(bar.h, 0);
    Step(30); // half a second: off
    EXPECT_FALSE(field->caret()->activeInHierarchy());
    Step(30);
    EXPECT_TRUE(field->caret()->activeInHierarchy());
    // The caret object outlives the edit and only becomes inactive, so the pointer can still be
    // followed below.
    Key(lb::Key::Return); // the edit ends, and the caret goes
    EXPECT_FALSE(field->caret()->activeInHierarchy());
    EXPECT_EQ(shown->text, "Ana"); // the caret is never part of the text
}

TEST_F(UiInputField, AccentedLettersAndBackspaceWorkOnWholeCharacters) {
    Tap(200, 120);
    Type("Iñaki");
    Type("á");
    EXPECT_EQ(field->text(), "Iñakiá");
    Key(Key::Backspace); // removes "á", both of its bytes
    EXPECT_EQ(field->text(), "Iñaki");
    // Takes off "i", "k" and "a", which leaves the two-byte "ñ" for the next press to remove in
    // one go.
    for (int i = 0; i < 3; ++i) Key(Key::Backspace);
    EXPECT_EQ(field->text(), "Iñ");
    Key(Key::Backspace);
    EXPECT_EQ(field->text(), "I");
    Key(Key::Backspace);
    Key(Key::Backspace); // on empty text: nothing
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(placeholder->enabled());
    // Each entry is the whole text after a change: two for the typing, six for the removals. The
    // press on empty text changes nothing and so adds no entry.
    EXPECT_EQ(values, (std::vector<std::string>{"Iñaki", "Iñakiá", "Iñaki", "Iñak", "Iña", "Iñ", "I", ""}));
}

TEST_F(UiInputField, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 5;
    Tap(200, 120);
    Type("ñáéíó"); // 5 characters, 10 bytes
    EXPECT_EQ(field->text(), "ñáéíó");
    Type("ú");
    EXPECT_EQ(field->text(), "ñáéíó");
    Key(Key::Backspace);
    // Four characters are left, so just one of these four fits under the limit of 5.
    Type("úxyz"); // only what fits goes in
    EXPECT_EQ(field->text(), "ñáéíú");
    // The limit also cuts text set from code.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
}

TEST_F(UiInputField, ReturnAndLosingTheSelectionEndTheEdit) {
    Tap(200, 120);
    Type("Luz");
    Key(Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Luz"}));
    Type("!"); // no longer focused
    EXPECT_EQ(field->text(), "Luz");

    Tap(200, 120); // still selected; the press focuses it again
    EXPECT_TRUE(field->isFocused());
    Type("!");
    // Tapping empty space clears the selection, which ends the edit just as Return does.
    Tap(900, 600);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Luz", "Luz!"}));
    Tap(900, 600); // not focused: no second end
    EXPECT_EQ(ended.size(), 2u);
}

// Focus goes as soon as the object is hidden, with no frame in between, and onEndEdit is not
// called. Showing the field again does not bring the focus back.
TEST_F(UiInputField, HidingTheFieldStopsTheEditQuietly) {
    Tap(200, 120);
    Type("Eva");
    field->gameObject().SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(ended.empty());
    field->gameObject().SetActive(true);
    Type("x"); // no longer focused
    EXPECT_EQ(field->text(), "Eva");
}

TEST_F(UiInputField, ANonInteractableFieldTakesNoText) {
    field->interactable = false;
    Tap(200, 120);
    Type("Ana");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
}

// The length is that of the cleaned text in characters: "Peña" is 5 bytes but counts 4.
struct SanitizeCase {
    const char* in;
    const char* out;
    int length;
};
class UiUtf8 : public ::testing::TestWithParam<SanitizeCase> {};

TEST_P(UiUtf8, KeepsValidTextOnOneLine) {
    const auto c = GetParam();
    const std::string clean = utf8::Sanitize(c.in);
    EXPECT_EQ(clean, c.out);
    EXPECT_EQ(utf8::Length(clean), c.length);
}

// Some literals are split because a hex escape takes in all the hex digits after it: written in
// one piece, the "a" after \xAF would become part of the escape.
INSTANTIATE_TEST_SUITE_P(UiUtf8Cases, UiUtf8,
                         ::testing::Values(SanitizeCase{"Peña", "Peña", 4},
                                           SanitizeCase{"¡Hola! ¿Qué?", "¡Hola! ¿Qué?", 12},
                                           SanitizeCase{"a\nb\tc\r", "abc", 3},         // control characters
                                           SanitizeCase{"x\xC3", "x", 1},               // cut sequence
                                           SanitizeCase{"\xC0\xAF" "a", "a", 1},        // overlong "/"
                                           SanitizeCase{"\xED\xA0\x80" "b", "b", 1},    // surrogate
                                           SanitizeCase{"\xF0\x9F\x94\x8B", "\xF0\x9F\x94\x8B", 1}, // 4 bytes
                                           SanitizeCase{"\xFF\xFEok", "ok", 2}));

// The string is 1 + 4 + 2 bytes for three characters, so the two calls must remove 2 bytes and
// then 4. Prefix counts characters as well, and a count past the end gives the whole text.
TEST(UiUtf8Edit, PopBackAndPrefixRespectSequences) {
    std::string s = "a\xF0\x9F\x94\x8Bñ";
    utf8::PopBack(s);
    EXPECT_EQ(s, "a\xF0\x9F\x94\x8B");
    utf8::PopBack(s);
    EXPECT_EQ(s, "a");
    EXPECT_EQ(utf8::Prefix("ñandú", 3), "ñan");
    EXPECT_EQ(utf8::Prefix("ñandú", 0), "");
    EXPECT_EQ(utf8::Prefix("ñandú", 99), "ñandú");
}

} // namespace
