// A sprite sheet is content: what cannot be drawn, or a value of the wrong kind, is refused
// with one line naming the sheet, the sprite and the field.
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/content/ContentFixture.hpp"
#include "platform/render/RegisterRenderComponents.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace lb;

namespace {

// Each test gets its own resources folder under the fixture's directory. The sheet cache outlives
// a single test, so it is emptied before the test and again before the base fixture tears down.
class RenderSpriteSheets : public lbtest::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterRenderComponents();
        std::filesystem::create_directories(dir / "resources");
        engine.app().SetAssetDir(dir.string());
        Resources::ClearCache();
    }
    void TearDown() override {
        Resources::ClearCache();
        ContentTest::TearDown();
    }
};

TEST_F(RenderSpriteSheets, SheetsThatCannotBeDrawnNameSheetSpriteAndField) {
    // Each expected text is matched as a substring, so some cases leave out the leading file name.
    // A sprite whose name is not a string cannot be named in the message, so it is identified by
    // its position instead, as in sprites[0].
    const struct {
        const char* sheet;
        const char* expect;
    } cases[] = {
        {R"({"pixelsPerUnit": 0, "sprites": [{"name": "a", "w": 4, "h": 4}]})",
         "Bad.json: field \"pixelsPerUnit\": expected a number above 0"},
        {R"({"pixelsPerUnit": -16, "sprites": [{"name": "a", "w": 4, "h": 4}]})",
         "Bad.json: field \"pixelsPerUnit\": expected a number above 0"},
        {R"({"sprites": [{"name": "a", "w": 4, "h": 4, "pixelsPerUnit": 0}]})",
         "Bad.json: object \"a\": field \"pixelsPerUnit\""},
        {R"({"sprites": [{"name": "a", "w": -4, "h": 4}]})",
         "Bad.json: object \"a\": field \"w\": expected a whole number of pixels of at least 1"},
        {R"({"sprites": [{"name": "a", "w": 4, "h": 0}]})", "object \"a\": field \"h\""},
        {R"({"sprites": [{"name": "a", "x": -1, "w": 4, "h": 4}]})", "object \"a\": field \"x\""},
        {R"({"sprites": [{"name": "a", "x": "left", "w": 4, "h": 4}]})",
         "Bad.json: object \"a\": field \"x\": expected a whole number of pixels"},
        {R"({"sprites": [{"name": 7, "w": 4, "h": 4}]})", "Bad.json: object \"sprites[0]\": field \"name\""},
        {R"({"sprites": [{"name": "a", "w": 4, "h": 4, "pivot": "middle"}]})",
         "object \"a\": field \"pivot\": expected [x, y]"},
    };
    for (const auto& c : cases) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load reads it. Opening it also truncates what the previous case
        // wrote.
        std::ofstream(dir / "resources" / "Bad.json") << c.sheet;
        // Every case reuses the sheet name Bad, so without this a sheet cached by one case could
        // answer for the next.
        Resources::ClearCache();
        // Through a scene, the sheet is blamed, not the scene that uses it.
        std::string error;
        // The reference gives sheet and sprite as Bad:a, and loading the scene is what pulls the
        // sheet in.
        EXPECT_FALSE(LoadObjects(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "Bad:a"}]})",
                                 error))
            << c.sheet;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.sheet << "\n -> " << error;
        EXPECT_EQ(error.find("scene.json"), std::string::npos) << error;
        // The author of a sheet should see one plain line, without the JSON library's own
        // exception text leaking through.
        EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
