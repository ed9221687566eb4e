#include "level/Asistencias.hpp"
#include "level/LevelFixture.hpp"
#include "level/LevelManager.hpp"
#include "platform/ui/Bar.hpp"

#include <gtest/gtest.h>

#include <any>

using namespace lb;

namespace {

struct AssistCase {
    const char* name;
    bool bateriaLenta;
    bool sinDanio;
    float batteryAfter30s; // starting full: a step a second (plus the physics step), or one every two
    float healthAfterHit;  // a 0.3 hit from full
};

class AssistOptions : public ::testing::TestWithParam<AssistCase> {};

TEST_P(AssistOptions, ChangeTheDrainAndTheDamageAndMarkTheLevel) {
    const AssistCase& c = GetParam();
    LevelFixture f;
    ASSERT_TRUE(f.Load(1));
    Asistencias::SetBateriaLenta(c.bateriaLenta);
    Asistencias::SetSinDanio(c.sinDanio);

    f.Seconds(30.5f);
    EXPECT_NEAR(f.battery().Size(), c.batteryAfter30s, 0.0051f);
    f.engine.notifications().Post(nullptr, "VaciarBarraVida", 0.3f);
    EXPECT_NEAR(f.health().Size(), c.healthAfterHit, 1e-6);
    EXPECT_EQ(f.lm().asistenciaUsada, c.bateriaLenta || c.sinDanio);
}

INSTANTIATE_TEST_SUITE_P(Level, AssistOptions,
                         ::testing::Values(AssistCase{"Off", false, false, 0.71f, 0.7f},
                                           AssistCase{"SlowBattery", true, false, 0.85f, 0.7f},
                                           AssistCase{"NoDamage", false, true, 0.71f, 1.0f},
                                           AssistCase{"Both", true, true, 0.85f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AssistOptionsLevel, NoDamageStillLetsAFallCostALifeAndAChangeAppliesAtOnce) {
    LevelFixture f;
    ASSERT_TRUE(f.Load(1));
    Asistencias::SetSinDanio(true);
    f.engine.notifications().Post(nullptr, "VaciarBarraVida", 1.5f);
    EXPECT_EQ(f.lm().numVidas, 3);
    // A kill zone takes the life whatever the assists say: the hero must not fall for ever.
    f.engine.notifications().Post(nullptr, "ReaparecerPlayer");
    EXPECT_EQ(f.lm().numVidas, 2);
    f.Seconds(6);
    ASSERT_TRUE(f.lm().vivo);
    ASSERT_FALSE(f.lm().reviviendo);
    // Turned off mid-level (from the pause menu's options), the next hit hurts again.
    Asistencias::SetSinDanio(false);
    f.engine.notifications().Post(nullptr, "VaciarBarraVida", 0.3f);
    EXPECT_NEAR(f.health().Size(), 0.7f, 1e-6);
    EXPECT_TRUE(f.lm().asistenciaUsada); // used once is enough to keep the level off the rankings
}

} // namespace
