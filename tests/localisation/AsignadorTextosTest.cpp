#include "localisation/AsignadorTextos.hpp"

#include "localisation/ControladorDiccionarios.hpp"
#include "platform/App.hpp"
#include "app/RegisterAllComponents.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <variant>

using namespace lb;

namespace {

using CD = ControladorDiccionarios;

// Editor values given in code: whole numbers and texts, the two forms a text key takes.
class FakeFields final : public Fields {
public:
    std::map<std::string, std::variant<int, std::string, float>, std::less<>> values;

    bool Has(std::string_view f) const override { return values.find(f) != values.end(); }
    void Read(std::string_view f, int& v) override { Get(f, v); }
    void Read(std::string_view f, std::string& v) override { Get(f, v); }
    void Read(std::string_view f, float& v) override { Get(f, v); }
    void Read(std::string_view f, bool&) override { Fail(f, "unused"); }
    void Read(std::string_view f, Vector2&) override { Fail(f, "unused"); }
    void Read(std::string_view f, Vector3&) override { Fail(f, "unused"); }
    void Read(std::string_view f, Color&) override { Fail(f, "unused"); }
    void Read(std::string_view f, std::vector<float>&) override { Fail(f, "unused"); }
    void Read(std::string_view f, std::vector<std::string>&) override { Fail(f, "unused"); }
    void Read(std::string_view f, Ref<GameObject>&) override { Fail(f, "unused"); }
    void Read(std::string_view f, Ref<Transform>&) override { Fail(f, "unused"); }
    void Read(std::string_view f, std::vector<Ref<GameObject>>&) override { Fail(f, "unused"); }
    void Read(std::string_view f, PrefabRef&) override { Fail(f, "unused"); }
    void Read(std::string_view f, SpriteRef&) override { Fail(f, "unused"); }
    void Read(std::string_view f, AudioClipRef&) override { Fail(f, "unused"); }
    [[noreturn]] void Fail(std::string_view f, const std::string& what) const override {
        throw ContentError("test.json: object \"Obj\": field \"" + std::string(f) + "\": " + what);
    }

private:
    template <class T> void Get(std::string_view f, T& v) {
        auto it = values.find(f);
        if (it == values.end()) return;
        if (!std::holds_alternative<T>(it->second)) Fail(f, "wrong kind");
        v = std::get<T>(it->second);
    }
};

struct LocalisationAsignadorTextos : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    SpriteRef spanish = std::make_shared<Sprite>();
    SpriteRef english;

    void SetUp() override {
        auto s = std::make_shared<Sprite>();
        s->name = "english caption";
        english = s;
        CD::ResetDictionaries();
        // Every caption sheet serves the same sprite at every index.
        CD::SetSheetLoader([this](const std::string&) { return std::vector<SpriteRef>(27, english); });
        engine.app().SetLanguage("en");
        scene = &engine.scenes().NewEmptyScene();
    }
    void TearDown() override {
        Log::StopCapture();
        CD::SetSheetLoader({});
        CD::ResetDictionaries();
    }

    // An object carrying the given UI parts and then the assigner, all woken together
    // the way a scene file builds them.
    GameObject* Build(TextKey key, const char* text, bool withImage) {
        scene->BeginBuild();
        GameObject* g = scene->CreateObject("Obj");
        if (text) g->AddComponent<Text>()->text = text;
        if (withImage) g->AddComponent<Image>()->sprite = spanish;
        g->AddComponent<AsignadorTextos>()->textKey = key;
        scene->EndBuild();
        return g;
    }
};

TEST_F(LocalisationAsignadorTextos, LocalisesTheTextOrTheImageOnItsObject) {
    GameObject* text = Build(TextKey::MenuFinBtnSigu, "SIGUIENTE NIVEL", false);
    EXPECT_EQ(text->GetComponent<Text>()->text, "NEXT LEVEL");

    GameObject* image = Build(TextKey::TxtMusicaOff, nullptr, true);
    EXPECT_EQ(image->GetComponent<Image>()->sprite, english);

    // Both parts: only the text is localised, the image keeps its Spanish sprite.
    GameObject* both = Build(TextKey::MenuPrinBtnNueva, "Nueva partida", true);
    EXPECT_EQ(both->GetComponent<Text>()->text, "New Game");
    EXPECT_EQ(both->GetComponent<Image>()->sprite, spanish);

    // Neither part: nothing to do, and nothing breaks.
    Log::StartCapture();
    EXPECT_NO_THROW(Build(TextKey::TxtNivel, nullptr, false));
    EXPECT_TRUE(Log::StopCapture().empty());
}

TEST_F(LocalisationAsignadorTextos, RunsOnceAndKeepsTheSpanishOnSpanishDevices) {
    engine.app().SetLanguage("es");
    GameObject* g = Build(TextKey::MenuFinBtnSigu, "SIGUIENTE NIVEL", false);
    EXPECT_EQ(g->GetComponent<Text>()->text, "SIGUIENTE NIVEL");
    // A later language change does not reach a text already shown.
    engine.app().SetLanguage("en");
    engine.Frame(1 / 60.0f);
    EXPECT_EQ(g->GetComponent<Text>()->text, "SIGUIENTE NIVEL");
}

// Shown again (a screen opening, a language change) the caption is rewritten in the text's
// own room: the same language keeps the very same buffer, another one swaps the words.
// (Texts longer than a string's inline room, so a fresh copy would show as a new buffer.)
TEST_F(LocalisationAsignadorTextos, ShownAgainKeepsTheTextsOwnRoom) {
    GameObject* g = Build(TextKey::TxtMenuPrincErrFich, "¡Error guardando fichero!", false);
    Text* text = g->GetComponent<Text>();
    auto* assigner = g->GetComponent<AsignadorTextos>();
    ASSERT_EQ(text->text, "Error saving file!");
    const char* room = text->text.data();
    assigner->Reaplicar();
    EXPECT_EQ(text->text.data(), room);
    AsignadorTextos::ReaplicarTodos();
    EXPECT_EQ(text->text, "Error saving file!");
    EXPECT_EQ(text->text.data(), room);
    engine.app().SetLanguage("es");
    AsignadorTextos::ReaplicarTodos();
    EXPECT_EQ(text->text, "¡Error guardando fichero!");
    engine.app().SetLanguage("en");
    AsignadorTextos::ReaplicarTodos();
    EXPECT_EQ(text->text, "Error saving file!");
    // The lookup hands back the stored entry, or on another language the caller's own text.
    const std::string spanish = "¡Error guardando fichero!";
    EXPECT_EQ(&CD::TextoPara(TextKey::TxtMenuPrincErrFich, spanish), &CD::dictionaryTexts().at(TextKey::TxtMenuPrincErrFich));
    engine.app().SetLanguage("fr");
    EXPECT_EQ(&CD::TextoPara(TextKey::TxtMenuPrincErrFich, spanish), &spanish);
}

TEST_F(LocalisationAsignadorTextos, MissingEntryKeepsTheSceneValueWithTheWarning) {
    Log::StartCapture();
    GameObject* g = Build(TextKey::TxtNivel, "NIVEL", false); // TxtNivel has an image only
    EXPECT_EQ(g->GetComponent<Text>()->text, "NIVEL");
    EXPECT_EQ(Log::StopCapture(), std::vector<std::string>{"Key (text) not found: TxtNivel"});
}

TEST_F(LocalisationAsignadorTextos, LoadReadsTheKeyAsNumberOrName) {
    struct Case {
        std::variant<int, std::string, float> value;
        std::optional<TextKey> expected; // nothing: a content error naming the field
    };
    const Case cases[] = {
        {20, TextKey::TxtNivel},
        {0, TextKey::MenuPrinTitulo},
        {96, TextKey::TxtTutoSaltar},
        {std::string("TxtMusicaOff"), TextKey::TxtMusicaOff},
        {97, TextKey::TxtOpciones},
        {kTextKeyCount, std::nullopt},
        {-1, std::nullopt},
        {std::string("txtmusicaoff"), std::nullopt},
        {std::string(""), std::nullopt},
        {2.5f, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeFields fields;
        fields.values["textKey"] = c.value;
        AsignadorTextos a;
        a.textKey = TextKey::TxtAtras;
        if (c.expected) {
            ASSERT_NO_THROW(a.Load(fields));
            EXPECT_EQ(a.textKey, *c.expected);
        } else {
            try {
                a.Load(fields);
                ADD_FAILURE() << "accepted a bad key";
            } catch (const ContentError& e) {
                EXPECT_NE(std::string(e.what()).find("field \"textKey\""), std::string::npos) << e.what();
            }
            EXPECT_EQ(a.textKey, TextKey::TxtAtras);
        }
    }
    // No value: the default stays.
    FakeFields empty;
    AsignadorTextos a;
    a.Load(empty);
    EXPECT_EQ(a.textKey, TextKey::MenuPrinTitulo);
}

TEST_F(LocalisationAsignadorTextos, RegisteredByName) {
    RegisterAllComponents();
    const auto made = ComponentRegistry::Instance().Create("AsignadorTextos");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->TypeName(), "AsignadorTextos");
    EXPECT_TRUE(ComponentRegistry::Instance().Has("ControladorDiccionarios"));
}

} // namespace
