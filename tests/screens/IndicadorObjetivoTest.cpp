// The objective marker in the first level: it points to the charger while the charger is
// off screen, to the socket once it is carried, and goes when the target is in view or the
// level is over.
#include "screens/ScreenRun.hpp"

#include "platform/ui/Image.hpp"
#include "screens/IndicadorObjetivo.hpp"

using namespace lb;
using namespace lbtest;

namespace {

TEST(IndicadorObjetivo, PointsToTheChargerThenToTheSocket) {
    ScreenRun s;
    auto& marker = *s.At("CanvasInfo/IndicadorObjetivo")->GetComponent<IndicadorObjetivo>();
    GameObject& hero = *s.At("PersonajeBrizno");
    GameObject& charger = *s.At("Cargadorr");
    ASSERT_GT(charger.transform().position().x, hero.transform().position().x + 60) << "far to the right";
    EXPECT_TRUE(marker.Visible());
    EXPECT_TRUE(marker.ApuntaDerecha());
    EXPECT_EQ(marker.icono->sprite, marker.iconoCargador);

    // In view: no marker.
    const Vector3 far = charger.transform().position();
    charger.transform().SetPosition(hero.transform().position() + Vector3{10, 0, 0});
    s.run.Frames(2);
    EXPECT_FALSE(marker.Visible());
    EXPECT_FALSE(marker.flecha->enabled());

    // Carried, with the socket off to the right: the socket's picture.
    charger.transform().SetPosition(far);
    charger.transform().SetParent(&hero.transform());
    s.run.Frames(2);
    EXPECT_TRUE(marker.Visible());
    EXPECT_EQ(marker.icono->sprite, marker.iconoEnchufe);

    // Behind the hero: the arrow turns.
    GameObject& socket = *marker.enchufe;
    socket.transform().SetPosition(hero.transform().position() - Vector3{80, 0, 0});
    s.run.Frames(2);
    EXPECT_TRUE(marker.Visible());
    EXPECT_FALSE(marker.ApuntaDerecha());
    EXPECT_EQ(marker.flecha->sprite, marker.flechaIzquierda);

    s.lm().MostrarFinDeNivel();
    s.run.Frames(2);
    EXPECT_FALSE(marker.Visible()) << "nothing left to point at";
}

} // namespace
