/*
 * Checks how presentation is installed on an engine and shut down again, through the result and
 * error text of both calls. The cases cover a window with no display to open on, a headless run
 * that makes no SDL renderer, and a screenshot whose write failure shows only at shutdown.
 */
#include "platform/Engine.hpp"
#include "platform/Presentation.hpp"
#include "platform/render/RenderSystem.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace lb {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned. An empty
        // optional means the variable was unset, which is not the same as set to empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RenderPresentationTest, WindowWithoutADisplayFailsWithOneLine) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    Engine engine;
    PresentationOptions o;
    o.headless = false;
    std::string error;
    EXPECT_FALSE(InstallPresentation(engine, o, error));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("no display: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(RenderPresentationTest, PlainHeadlessMakesNoRenderer) {
    Engine engine;
    engine.scenes().NewEmptyScene("H");
    PresentationOptions o;
    std::string error;
    ASSERT_TRUE(InstallPresentation(engine, o, error)) << error;
    ASSERT_NE(RenderSystem::Get(), nullptr);
    EXPECT_EQ(RenderSystem::Get()->sdl(), nullptr);
    engine.Frame(1 / 60.0f);
    EXPECT_TRUE(PumpEvents(engine));
    EXPECT_TRUE(ShutdownPresentation(engine, error)) << error;
}

TEST(RenderPresentationTest, ScreenshotThatCannotBeWrittenIsReported) {
    Engine engine;
    engine.scenes().NewEmptyScene("H");
    PresentationOptions o;
    o.screenshotPath = "/nonexistent-dir/for/sure/shot.png";
    std::string error;
    ASSERT_TRUE(InstallPresentation(engine, o, error)) << error;
    EXPECT_NE(RenderSystem::Get()->sdl(), nullptr);
    engine.Frame(1 / 60.0f);
    EXPECT_FALSE(ShutdownPresentation(engine, error));
    EXPECT_NE(error.find("/nonexistent-dir/for/sure/shot.png"), std::string::npos) << error;
    // The renderer must be gone even though the shutdown reported failure.
    EXPECT_EQ(RenderSystem::Get()->sdl(), nullptr);
}

} // namespace
} // namespace lb
