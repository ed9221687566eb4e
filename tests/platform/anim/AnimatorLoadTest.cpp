#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/Scene.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/AnimatorController.hpp"

#include <gtest/gtest.h>

#include <map>
#include <variant>

using namespace lb;

namespace {

// Editor values of one component: only the kinds an Animator reads.
class FakeFields final : public Fields {
public:
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, std::variant<float, std::string>, std::less<>> values;

    bool Has(std::string_view f) const override { return values.find(f) != values.end(); }
    void Read(std::string_view f, float& v) override { Get(f, v); }
    void Read(std::string_view f, std::string& v) override { Get(f, v); }
    // This and the overloads below leave the caller's variable as it was.
    void Read(std::string_view, int&) override {}
    void Read(std::string_view, bool&) override {}
    void Read(std::string_view, Vector2&) override {}
    void Read(std::string_view, Vector3&) override {}
    void Read(std::string_view, Color&) override {}
    void Read(std::string_view, std::vector<float>&) override {}
    void Read(std::string_view, std::vector<std::string>&) override {}
    void Read(std::string_view, Ref<GameObject>&) override {}
    void Read(std::string_view, Ref<Transform>&) override {}
    void Read(std::string_view, std::vector<Ref<GameObject>>&) override {}
    void Read(std::string_view, PrefabRef&) override {}
    void Read(std::string_view, SpriteRef&) override {}
    void Read(std::string_view, AudioClipRef&) override {}
    // Throws in the shape of a real content error, with the field name in quotes, which the
    // bad-controller test searches for.
    [[noreturn]] void Fail(std::string_view f, const std::string& what) const override {
        throw ContentError("scene.json: object \"o\": field \"" + std::string(f) + "\": " + what);
    }

private:
    // An absent field leaves v alone, so the component keeps its default. std::get throws if the
    // stored kind differs, hence the explicit std::string and float values in the tests.
    template <class T> void Get(std::string_view f, T& v) {
        if (auto it = values.find(f); it != values.end()) v = std::get<T>(it->second);
    }
};

struct AnimLoad : ::testing::Test {
    Engine engine;
    Animator* anim = nullptr;
    void SetUp() override {
        engine.app().SetAssetDir(App::DefaultAssetDir());
        AnimatorController::ClearCache();
        anim = engine.scenes().NewEmptyScene().CreateObject("o")->AddComponent<Animator>();
    }
};

TEST_F(AnimLoad, ReadsTheControllerAndSpeed) {
    FakeFields f;
    f.values["controller"] = std::string("Personaje");
    f.values["speed"] = 0.5f;
    anim->Load(f);
    ASSERT_TRUE(anim->controller());
    EXPECT_EQ(anim->CurrentStateName(), "IdlePlayerBones");
    EXPECT_FLOAT_EQ(anim->speed, 0.5f);
}

TEST_F(AnimLoad, NoControllerFieldLeavesAnInertAnimator) {
    FakeFields f;
    anim->Load(f);
    EXPECT_FALSE(anim->controller());
    EXPECT_FLOAT_EQ(anim->speed, 1);
    anim->Evaluate(1); // nothing to do, nothing to break
    EXPECT_EQ(anim->CurrentStateName(), "");
}

// One name has no file and the other tries to step out of the controller folder. Both must surface
// as the same exception, naming the field and the offending value.
TEST_F(AnimLoad, ABadControllerIsAContentErrorOnTheField) {
    for (const char* name : {"NoSuchController", "../prefabs/Personaje"}) {
        FakeFields f;
        f.values["controller"] = std::string(name);
        try {
            anim->Load(f);
            ADD_FAILURE() << name << " loaded";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("field \"controller\""), std::string::npos) << what;
            EXPECT_NE(what.find(name), std::string::npos) << what;
        }
    }
}

} // namespace
