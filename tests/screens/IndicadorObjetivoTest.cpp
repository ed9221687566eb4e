// The objective marker in the first level: it points to the charger while the charger is
// off screen, to the socket once it is carried, and goes when the target is in view or the
// level is over.
#include "screens/ScreenRun.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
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
    // At the right edge (give or take its nudge), its picture on the inner side.
    const auto* rect = marker.gameObject().GetComponent<RectTransform>();
    const auto* iconRect = marker.icono->gameObject().GetComponent<RectTransform>();
    ASSERT_TRUE(rect && iconRect);
    EXPECT_NEAR(rect->anchoredPosition.x, Canvas::kViewWidth - IndicadorObjetivo::kMargen, 8.01f);
    EXPECT_EQ(iconRect->anchoredPosition.x, -62.0f);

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
    EXPECT_NEAR(rect->anchoredPosition.x, IndicadorObjetivo::kMargen, 8.01f);
    EXPECT_EQ(iconRect->anchoredPosition.x, 62.0f);

    s.lm().MostrarFinDeNivel();
    s.run.Frames(2);
    EXPECT_FALSE(marker.Visible()) << "nothing left to point at";
}

} // namespace
