// The player's touch layout: the rules every layout obeys (on the screen below the HUD band,
// no overlaps, sizes in range), what moving and resizing do at those rules, the stored text,
// and one layout per screen in the preferences.
#include "character/DisenoTactil.hpp"
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

using namespace lb;
namespace fs = std::filesystem;

namespace {

using R = DisenoTactil::Resultado;
constexpr PiezaTactil kJoy = PiezaTactil::Joystick, kShoot = PiezaTactil::Disparar, kJump = PiezaTactil::Saltar;

TEST(DisenoTactil, TheDefaultsAreWhereTheLevelsControlCanvasPutsThem) {
    // The prefab places each control by a corner anchor; the defaults must be the same
    // rects, or a player who never touched the layout would see the controls jump.
    std::ifstream in(App::DefaultAssetDir() + "/prefabs/CanvasControl.json");
    const auto prefab = nlohmann::json::parse(in);
    const DisenoTactil d = DisenoTactil::PorDefecto();
    EXPECT_TRUE(d.Valido());
    int found = 0;
    for (const auto& child : prefab["root"]["children"]) {
        for (int i = 0; i < kPiezasTactiles; ++i) {
            const auto p = static_cast<PiezaTactil>(i);
            if (child["name"] != DisenoTactil::NombreObjeto(p)) continue;
            ++found;
            for (const auto& c : child["components"]) {
                if (c["type"] != "RectTransform") continue;
                const float ax = c["anchorMin"][0], ay = c["anchorMin"][1];
                const float cx = ax * 1280 + c["anchoredPosition"][0].get<float>();
                const float cy = ay * 720 + c["anchoredPosition"][1].get<float>();
                const ScreenRect r = d.Rect(p);
                EXPECT_FLOAT_EQ(r.center().x, cx) << child["name"];
                EXPECT_FLOAT_EQ(r.center().y, cy) << child["name"];
                EXPECT_FLOAT_EQ(r.w, c["sizeDelta"][0].get<float>()) << child["name"];
                EXPECT_FLOAT_EQ(r.h, c["sizeDelta"][1].get<float>()) << child["name"];
            }
        }
    }
    EXPECT_EQ(found, kPiezasTactiles);
}

TEST(DisenoTactil, MovesStayOnTheScreenBelowTheHudAndOffOtherControls) {
    struct Case {
        const char* what;
        PiezaTactil pieza;
        Vector2 to;
        R result;
        Vector2 centre; // where it ends
    };
    // Joystick 256 px (half 128) at (170, 550), shoot 150 at (950, 610), jump 170 at (1140, 570).
    const Case cases[] = {
        {"a free spot", kJoy, {400, 400}, R::Hecho, {400, 400}},
        {"fractions round to whole pixels", kJoy, {400.4f, 399.6f}, R::Hecho, {400, 400}},
        {"off the left edge", kJoy, {-50, 500}, R::Borde, {128, 500}},
        {"off the bottom", kJoy, {300, 900}, R::Borde, {300, 592}},
        {"into the HUD band", kJoy, {300, 100}, R::Borde, {300, 308}},
        {"far outside, corner", kJump, {5000, -5000}, R::Borde, {1195, 265}},
        // Straight at the shoot button: it stops touching it.
        {"onto another, straight", kJoy, {900, 550}, R::Solape, {747, 550}},
        // Down and right onto jump: the sideways part is refused, the downward part kept.
        {"onto another, slanting", kShoot, {1140, 640}, R::Solape, {950, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DisenoTactil d = DisenoTactil::PorDefecto();
        EXPECT_EQ(d.Mover(c.pieza, c.to), c.result);
        EXPECT_EQ(d.pieza(c.pieza).centro, c.centre);
        EXPECT_TRUE(d.Valido());
    }
}

TEST(DisenoTactil, AControlStopsAtAnothersEdgeAndGoesNoFurther) {
    DisenoTactil d = DisenoTactil::PorDefecto();
    ASSERT_EQ(d.Mover(kShoot, {1140, 300}), R::Hecho); // above jump, clear of it
    EXPECT_EQ(d.Mover(kShoot, {1140, 560}), R::Solape);
    EXPECT_FLOAT_EQ(d.Rect(kShoot).yMax(), d.Rect(kJump).y);
    EXPECT_FLOAT_EQ(d.pieza(kShoot).centro.x, 1140);
    const DisenoTactil touching = d;
    EXPECT_EQ(d.Mover(kShoot, {1140, 700}), R::Solape);
    EXPECT_EQ(d, touching) << "refused: nothing moves";
}

TEST(DisenoTactil, SizesStayInRangeAndNeverCoverAnotherControl) {
    DisenoTactil d = DisenoTactil::PorDefecto();
    EXPECT_EQ(d.CambiarEscala(kJoy, 120), R::Hecho);
    EXPECT_FLOAT_EQ(d.Rect(kJoy).w, 256 * 1.2f);
    // The joystick at the left edge: growing keeps it on the screen by moving it inwards.
    ASSERT_EQ(d.Mover(kJoy, {0, 600}), R::Borde);
    EXPECT_EQ(d.CambiarEscala(kJoy, 150), R::Borde);
    EXPECT_FLOAT_EQ(d.Rect(kJoy).x, 0);
    EXPECT_FLOAT_EQ(d.Rect(kJoy).yMax(), 720);
    EXPECT_EQ(d.CambiarEscala(kJoy, 160), R::Limite);
    EXPECT_EQ(d.pieza(kJoy).escala, DisenoTactil::kEscalaMax);
    EXPECT_EQ(d.CambiarEscala(kJoy, 10), R::Limite);
    EXPECT_EQ(d.pieza(kJoy).escala, DisenoTactil::kEscalaMin);
    EXPECT_EQ(d.CambiarEscala(kJoy, 10), R::Limite) << "already the smallest";

    // Shoot and jump are 30 px apart: shoot cannot grow into jump.
    const DisenoTactil::Pieza shoot = d.pieza(kShoot);
    EXPECT_EQ(d.CambiarEscala(kShoot, 150), R::Solape);
    EXPECT_EQ(d.pieza(kShoot), shoot);
    EXPECT_EQ(d.CambiarEscala(kShoot, 110), R::Hecho); // 15 px wider: still clear of jump
    EXPECT_TRUE(d.Valido());
}

TEST(DisenoTactil, TheStoredTextReadsBackAndAnythingElseGivesNothing) {
    DisenoTactil d = DisenoTactil::PorDefecto();
    d.Mover(kJump, {700, 400});
    d.CambiarEscala(kJump, 130);
    EXPECT_EQ(d.Texto(), "170,550,100;950,610,100;700,400,130");
    ASSERT_TRUE(DisenoTactil::DesdeTexto(d.Texto()));
    EXPECT_EQ(*DisenoTactil::DesdeTexto(d.Texto()), d);

    for (const char* bad : {"", "garbage", "170,550,100;950,610,100", "170,550,100;950,610,100;700,400,130;1,1,100",
                            "170,550,100;950,610,100;700,400", "170,550,100;950,610,100;700,400,130,5",
                            "170,550,100;950,610,100;700,400,130;", " 170,550,100;950,610,100;700,400,130",
                            "170,550,100;950,610,100;700,400,1e2", "170,550,100;950,610,100;700,400,99999999999",
                            "170,550,100;950,610,100;700,4x0,130", "-2147483648,550,100;950,610,100;700,400,130",
                            // readable, but breaking a rule
                            "170,550,100;950,610,100;950,610,100", // two controls on one spot
                            "170,550,100;950,610,100;700,100,100", // in the HUD band
                            "170,550,100;950,610,100;1270,400,100", // off the right edge
                            "170,550,100;950,610,100;700,400,500", // too big
                            "170,550,100;950,610,100;700,400,0", "-170,550,100;950,610,100;700,400,100"}) {
        EXPECT_FALSE(DisenoTactil::DesdeTexto(bad)) << bad;
    }
}

struct LayoutStore : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("lastbar-layout-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LayoutStore, EachScreenKeepsItsOwnLayoutAcrossRuns) {
    DisenoTactil laptop = DisenoTactil::PorDefecto(), monitor = DisenoTactil::PorDefecto();
    laptop.Mover(kJump, {700, 400});
    monitor.CambiarEscala(kJoy, 80);
    {
        Engine engine;
        engine.app().SetDataDir(dir.string());
        EXPECT_EQ(DisenoTactil::Clave(engine.app()), "DisenoTactil/none");
        EXPECT_EQ(DisenoTactil::Cargar(), DisenoTactil::PorDefecto()) << "nothing stored yet";
        engine.app().SetDisplay({"Built-in Panel", 1920, 1080});
        const unsigned before = DisenoTactil::cambios();
        laptop.Guardar();
        EXPECT_NE(DisenoTactil::cambios(), before);
        engine.app().SetDisplay({"HDMI TV", 3840, 2160});
        EXPECT_EQ(DisenoTactil::Cargar(), DisenoTactil::PorDefecto()) << "another screen";
        monitor.Guardar();
        // The same panel at another resolution is another screen too.
        engine.app().SetDisplay({"Built-in Panel", 1280, 800});
        EXPECT_EQ(DisenoTactil::Cargar(), DisenoTactil::PorDefecto());
    }
    Engine engine; // a second run reads the file
    engine.app().SetDataDir(dir.string());
    engine.app().SetDisplay({"Built-in Panel", 1920, 1080});
    EXPECT_EQ(DisenoTactil::Cargar(), laptop);
    engine.app().SetDisplay({"HDMI TV", 3840, 2160});
    EXPECT_EQ(DisenoTactil::Cargar(), monitor);
    DisenoTactil::Restablecer();
    EXPECT_EQ(DisenoTactil::Cargar(), DisenoTactil::PorDefecto());
    engine.app().SetDisplay({"Built-in Panel", 1920, 1080});
    EXPECT_EQ(DisenoTactil::Cargar(), laptop) << "a reset forgets only this screen's";
}

TEST_F(LayoutStore, ACorruptStoredLayoutGivesTheDefaultsAndSaysSo) {
    Engine engine;
    engine.app().SetDataDir(dir.string());
    engine.app().SetDisplay({"Panel\n\"x\"/ñ", 800, 600});
    const std::string key = DisenoTactil::Clave(engine.app());
    EXPECT_EQ(key, "DisenoTactil/Panel__x____ 800x600") << "the screen's name is kept plain";
    for (const bool asInt : {true, false}) {
        if (asInt) engine.app().prefs().SetInt(key, 7);
        else engine.app().prefs().SetString(key, "170,550,100;950,610,100;950,610,100");
        Log::StartCapture();
        EXPECT_EQ(DisenoTactil::Cargar(), DisenoTactil::PorDefecto());
        const auto lines = Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Touch layout"), std::string::npos) << lines[0];
    }
}

} // namespace
