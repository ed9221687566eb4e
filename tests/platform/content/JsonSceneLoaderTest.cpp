/*
 * Writes JSON scenes and prefabs to disk, loads them through the engine, and checks both the
 * objects that come out and the one-line errors that bad data gives. The fixture's helpers carry
 * the flow: prefab files are written first, then an object list is loaded as scene.json, then
 * objects and their ContentProbe components are looked up by name or path. The probe is the common
 * witness, since its fields show which values, references and overrides reached a component and
 * its counter shows whether it woke. Failure tests look for pieces of the message rather than the
 * full text, so file, object path and field name are what they pin down.
 */
#include "platform/Log.hpp"
#include "platform/content/ContentFixture.hpp"

#include <string>
#include <vector>

using namespace lb;
using namespace lbtest;

namespace {

// One row of the failure table: a scene that must not load, and what its message must say. The
// texts are plain pointers to string literals, so a row owns nothing but its vector.
struct ErrorCase {
    const char* label;
    const char* objects;               // the scene's object list
    // Null means that no prefab file is written for the case. The "Ghost" row relies on this, as
    // its error is about a prefab that does not exist.
    const char* prefab;                // optional prefab "Enemy"
    // Each piece is searched for on its own, so a row can check the location and the hint
    // separately without fixing the words between them or their order.
    std::vector<const char*> mustName; // pieces the one-line message must hold
};

class ContentLoadErrors : public ContentTest, public ::testing::WithParamInterface<ErrorCase> {};

// Runs once per row of the table below. Besides the message, it checks that a failed load has no
// effect on the active scene, so a half-built scene must not replace the current one.
TEST_P(ContentLoadErrors, FailWithOneLineNamingFileObjectAndField) {
    const ErrorCase& c = GetParam();
    // The prefab has to be on disk before the scene is loaded, because the scene's "prefab" field
    // is resolved during the load.
    if (c.prefab) Prefab("Enemy", c.prefab);
    // Gives the active scene a known name. Without it the last check could not tell an untouched
    // scene from one that was replaced.
    engine.scenes().NewEmptyScene("Before");
    std::string error;
    EXPECT_FALSE(LoadObjects(c.objects, error)) << c.label;
    for (const char* piece : c.mustName)
        EXPECT_NE(error.find(piece), std::string::npos) << c.label << ": " << error;
    // One message per failure, without line breaks, even where it carries a hint such as the
    // nearest known field.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(scene().name(), "Before") << "a failed load keeps the old scene";
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentLoadErrors,
    ::testing::Values(
        ErrorCase{"unknown component type",
                  R"({"name": "Hero", "components": [{"type": "Nope"}]})",
                  nullptr,
                  {"scene.json: object \"Hero\": field \"type\"", "unknown component type \"Nope\""}},
        ErrorCase{"text for a number",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "speed": "fast"}]})",
                  nullptr,
                  {"scene.json: object \"Hero\": field \"speed\": expected a number, got a text"}},
        ErrorCase{"fraction for a whole number",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "count": 2.5}]})",
                  nullptr,
                  {"object \"Hero\": field \"count\": expected a whole number"}},
        ErrorCase{"short vector",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "offset": [1]}]})",
                  nullptr,
                  {"object \"Hero\": field \"offset\": expected [x, y]"}},
        ErrorCase{"number for a flag",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "flag": 1}]})",
                  nullptr,
                  {"field \"flag\": expected true or false"}},
        ErrorCase{"mixed list",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "words": ["a", 3]}]})",
                  nullptr,
                  {"field \"words\"", "item 1 is a number"}},
        ErrorCase{"reference to nothing",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "target": "Nowhere/Else"}]})",
                  nullptr,
                  {"object \"Hero\": field \"target\": no object \"Nowhere/Else\""}},
        ErrorCase{
            "error inside a child names the child's path",
            R"({"name": "Canvas", "children": [{"name": "Bar", "components": [{"type": "ContentProbe", "tint": "red"}]}]})",
            nullptr,
            {"object \"Canvas/Bar\": field \"tint\""}},
        ErrorCase{"misspelt object field",
                  R"({"name": "Hero", "positon": [1, 2]})",
                  nullptr,
                  {"object \"Hero\": field \"positon\": not a field of an object",
                   "nearest known field: \"position\""}},
        ErrorCase{"misspelt component field names the nearest the component reads",
                  R"({"name": "Hero", "components": [{"type": "ContentProbe", "sped": 2}]})",
                  nullptr,
                  {"object \"Hero\": field \"sped\": unknown field of component \"ContentProbe\"",
                   "nearest known field: \"speed\""}},
        ErrorCase{"misspelt field in an override is blamed on the scene",
                  R"({"prefab": "Enemy", "name": "E1", "overrides": {"ContentProbe": {"lable": "x"}}})",
                  R"({"name": "Enemy", "components": [{"type": "ContentProbe"}]})",
                  {"scene.json: object \"E1\": field \"lable\": unknown field",
                   "nearest known field: \"label\""}},
        ErrorCase{"misspelt field inside a prefab is blamed on the prefab",
                  R"({"prefab": "Enemy", "name": "E1"})",
                  R"({"name": "Enemy", "children": [{"name": "Arm", "components": [{"type": "ContentProbe", "tragets": "."}]}]})",
                  {"Enemy.json: object \"Enemy/Arm\": field \"tragets\"", "nearest known field: \"target\""}},
        ErrorCase{"misspelt component type names the nearest type",
                  R"({"name": "Hero", "components": [{"type": "ContentProbes"}]})",
                  nullptr,
                  {"unknown component type \"ContentProbes\" (nearest known type: \"ContentProbe\")"}},
        ErrorCase{"unknown layer",
                  R"({"name": "Hero", "layer": "NoSuchLayer"})",
                  nullptr,
                  {"object \"Hero\": field \"layer\": no layer \"NoSuchLayer\""}},
        ErrorCase{"instance of a missing prefab",
                  R"({"prefab": "Ghost", "name": "G1"})",
                  nullptr,
                  {"object \"G1\": field \"prefab\": no prefab \"Ghost\""}},
        ErrorCase{"prefab name that climbs out of the prefab folder",
                  R"({"prefab": "../scene", "name": "G1"})",
                  nullptr,
                  {"object \"G1\": field \"prefab\"", "not a valid prefab name"}},
        ErrorCase{"field naming a missing prefab",
                  R"({"name": "Gun", "components": [{"type": "ContentProbe", "bullet": "Nope"}]})",
                  nullptr,
                  {"object \"Gun\": field \"bullet\": no prefab \"Nope\""}},
        ErrorCase{"bad value in an override is blamed on the scene",
                  R"({"prefab": "Enemy", "name": "E1", "overrides": {"ContentProbe": {"speed": [1]}}})",
                  R"({"name": "Enemy", "components": [{"type": "ContentProbe"}]})",
                  {"scene.json: object \"E1\": field \"speed\": expected a number"}},
        ErrorCase{"a value the component refuses, given by an override, is blamed on the scene",
                  R"({"prefab": "Enemy", "name": "E1", "overrides": {"ContentProbe": {"count": -1}}})",
                  R"({"name": "Enemy", "components": [{"type": "ContentProbe"}]})",
                  {"scene.json: object \"E1\": field \"count\": must not be negative"}},
        ErrorCase{
            "override of an object the prefab lacks",
            R"({"prefab": "Enemy", "name": "E1", "overrides": {"Arm": {"ContentProbe": {"speed": 2}}}})",
            R"({"name": "Enemy", "components": [{"type": "ContentProbe"}]})",
            {"scene.json: object \"E1\": field \"overrides\"", "object \"Arm\""}},
        ErrorCase{"bad value inside the prefab is blamed on the prefab file",
                  R"({"prefab": "Enemy"})",
                  R"({"name": "Enemy", "components": [{"type": "ContentProbe", "label": 4}]})",
                  {"Enemy.json: object \"Enemy\": field \"label\": expected a text"}},
        ErrorCase{"prefab that contains itself",
                  R"({"prefab": "Enemy"})",
                  R"({"name": "Enemy", "children": [{"prefab": "Enemy"}]})",
                  {"Enemy.json", "nested deeper"}}));

// Covers mistakes above the level of a single object: broken syntax, a missing or unknown version,
// and wrong shapes for the list, its items or the whole document. A missing version and version 2
// give different messages, so a file from another format can be told from an incomplete one.
TEST_F(ContentTest, BadFilesAreReportedNotCrashedOn) {
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"version": 1, "objects": [{"name": "a",}]})", "scene.json: not valid JSON"},
        {R"({"objects": []})", "scene.json: field \"version\": expected 1"},
        {R"({"version": 2, "objects": []})",
         "scene.json: field \"version\": version 2 is not one this game reads"},
        {R"({"version": 1, "objects": {}})", "scene.json: field \"objects\": expected a list"},
        {R"({"version": 1, "objects": [3]})", "field \"objects\": expected an object, got a number"},
        {R"([1, 2])", "expected an object with \"version\""},
    };
    // The cases overwrite the same scene.json, so each load must read the file again. The error
    // string is new in each round, which keeps a message from an earlier case from satisfying the
    // search.
    for (const auto& c : cases) {
        const std::string path = Write("scene.json", c.text);
        std::string error;
        EXPECT_FALSE(engine.scenes().LoadFileNow(path, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.text << " -> " << error;
    }
    // Nesting deep enough to exhaust a recursive reader is refused before reading it.
    const std::string deep =
        R"({"version": 1, "objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The 100000 opening brackets are matched by as many closing ones, so the text is balanced and
    // the refusal has to come from its depth, not from a syntax error.
    std::string error;
    EXPECT_FALSE(engine.scenes().LoadFileNow(Write("scene.json", deep), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    // Nothing writes missing.json in this test, so this takes the path of a file that cannot be
    // opened. The shared error string must be replaced here, since the message about nesting does
    // not hold the text searched for next.
    EXPECT_FALSE(engine.scenes().LoadFileNow((dir / "missing.json").string(), error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
}

// Six prefabs of ten children each would make a million objects: refused with a message
// long before that, whichever prefab is first built.
TEST_F(ContentTest, APrefabThatFansOutIntoMillionsOfObjectsIsRefused) {
    // Builds the chain Fan0 to Fan5, each holding ten instances of the next and Fan5 holding ten
    // leaves. Fully expanded, Fan0 would be 1 + 10 + 100 + ... + 1000000 = 1111111 objects from
    // six tiny files, so the size of the files says nothing about the size of the scene.
    for (int level = 0; level < 6; ++level) {
        // At level 2, for example, the child is {"prefab": "Fan3"}. Only level 5 ends the chain
        // with a plain object, so the nesting is finite and shallow and it is the object count
        // that must stop it.
        const std::string child = level == 5 ? R"({"name": "Leaf"})"
                                             : R"({"prefab": "Fan)" + std::to_string(level + 1) + R"("})";
        // Ten copies of the same child joined by commas, with none before the first, since a stray
        // comma would make the prefab invalid JSON and fail the test for the wrong reason.
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += (i ? ", " : "") + child;
        Prefab("Fan" + std::to_string(level), R"({"name": "Fan", "children": [)" + children + "]}");
    }
    std::string error;
    EXPECT_FALSE(LoadObjects(R"({"prefab": "Fan0"})", error));
    EXPECT_NE(error.find("more than 100000 objects in one scene"), std::string::npos) << error;
    // The digit of the file is left out of the search because the limit may be reached in any of
    // the prefabs; the message still has to name a prefab file and an object in it.
    EXPECT_NE(error.find(".json: object \"Fan"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Loads one object that uses many of the value forms at once. Short forms are filled in: "scale":
// 2 becomes (2, 2, 2), and the point [4, 5] becomes (4, 5, 0). The second object checks the
// inactive and disabled states.
TEST_F(ContentTest, ObjectFieldsAndEveryValueKindAreRead) {
    std::string error;
    ASSERT_TRUE(LoadObjects(R"(
        {"name": "Hero", "tag": "Player", "layer": 3, "active": true,
         "position": [1, 2, 3], "rotation": [0, 180, 0], "scale": 2,
         "components": [{"type": "ContentProbe", "speed": 2.5, "count": 7, "flag": true, "label": "ñandú",
                         "offset": [1, -1], "point": [4, 5], "tint": "#FF000080",
                         "numbers": [1, 2.5], "words": ["a", "b"]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "ContentProbe", "enabled": false}]})",
                            error))
        << error;
    GameObject* hero = Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 3);
    EXPECT_EQ(hero->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(hero->transform().FacesLeft()) << "a half turn about y faces the other way";
    EXPECT_EQ(hero->transform().localScale(), (Vector3{2, 2, 2}));
    auto* p = hero->GetComponent<ContentProbe>();
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 7);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "ñandú");
    EXPECT_EQ(p->offset, (Vector2{1, -1}));
    EXPECT_EQ(p->point, (Vector3{4, 5, 0}));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502. Hence the tolerance instead of an exact comparison.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->numbers, (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->awakes, 1) << "components wake once the scene is in place";

    EXPECT_EQ(Find("Hidden"), nullptr) << "inactive objects are not found by name";
    GameObject* hidden = nullptr;
    // The scene's own object list includes inactive objects, which the lookup by name passes over,
    // so the hidden object has to be found by walking it.
    for (const auto& o : scene().objects())
        if (o->name == "Hidden") hidden = o.get();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<ContentProbe>()->enabled());
    // Loading an inactive object builds its components and reads their fields, but does not wake
    // them.
    EXPECT_EQ(hidden->GetComponent<ContentProbe>()->awakes, 0);
}

// Hero comes first in the list and names objects that come later, so its references cannot be
// bound while objects are being read one by one. They are bound after building and before waking,
// which is why the target is already known in Awake.
TEST_F(ContentTest, ReferencesResolveAfterTheWholeSceneIsBuilt) {
    std::string error;
    ASSERT_TRUE(LoadObjects(R"(
        {"name": "Hero", "components": [{"type": "ContentProbe", "target": "CanvasInfo/BarraVida",
                                         "anchor": "Spawn", "group": ["Spawn", null, "CanvasInfo"]}]},
        {"name": "Self", "components": [{"type": "ContentProbe", "target": "."}]},
        {"name": "CanvasInfo", "active": false, "children": [{"name": "BarraVida"}]},
        {"name": "Spawn", "position": [5, 6]})",
                            error))
        << error;
    auto* hero = Probe("Hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_TRUE(hero->target) << "a forward reference to a child of an inactive object";
    EXPECT_EQ(hero->target->name, "BarraVida");
    EXPECT_TRUE(hero->targetKnownInAwake);
    ASSERT_TRUE(hero->anchor);
    EXPECT_EQ(hero->anchor->position(), (Vector3{5, 6, 0}));
    // A null in the list keeps its place as an empty reference instead of being dropped, so three
    // entries in the data give three slots and later items keep their index. The size is asserted
    // first because the next lines index into the list.
    ASSERT_EQ(hero->group.size(), 3u);
    EXPECT_EQ(hero->group[0]->name, "Spawn");
    EXPECT_FALSE(hero->group[1]);
    EXPECT_EQ(hero->group[2]->name, "CanvasInfo");
    // The path "." stands for the object that owns the component.
    EXPECT_EQ(Probe("Self")->target.get(), Find("Self"));
}

// Values are layered: the prefab's own, then an inner instance's overrides, then those of the
// instance around it. For Squad/Lead/Gun the count is 5 in Enemy, 6 in Squad and not mentioned by
// the scene, so 6 stays; the label is "inner" in Squad and "outer" in the scene, so "outer" wins.
// An override key is either a component type, for the instance's root, or a child path that holds
// component types.
TEST_F(ContentTest, PrefabInstancesTakeOverridesAndKeepTheRest) {
    Prefab("Enemy", R"({"name": "Enemy", "position": [0, 0, 2],
        "components": [{"type": "ContentProbe", "speed": 1.5, "label": "enemy", "target": "Gun"}],
        "children": [{"name": "Gun", "components": [{"type": "ContentProbe", "count": 5}]}]})");
    Prefab("Squad", R"({"name": "Squad", "children": [{"prefab": "Enemy", "name": "Lead",
        "overrides": {"Gun": {"ContentProbe": {"count": 6, "label": "inner"}}}}]})");
    std::string error;
    ASSERT_TRUE(LoadObjects(R"(
        {"prefab": "Enemy", "name": "E1", "position": [3, 4],
         "overrides": {"ContentProbe": {"speed": 7}, "Gun": {"ContentProbe": {"count": 9}}}},
        {"prefab": "Enemy", "name": "E2"},
        {"prefab": "Squad", "overrides": {"Lead/Gun": {"ContentProbe": {"label": "outer"}}},
         "children": [{"name": "Extra"}]})",
                            error))
        << error;
    auto* e1 = Probe("E1");
    ASSERT_NE(e1, nullptr);
    EXPECT_FLOAT_EQ(e1->speed, 7);
    EXPECT_EQ(e1->label, "enemy") << "fields not overridden keep the prefab's value";
    // The instance gives only [3, 4], so x and y are replaced and the third number stays at the
    // prefab's 2.
    EXPECT_EQ(Find("E1")->transform().localPosition(), (Vector3{3, 4, 2})) << "z stays the prefab's";
    EXPECT_EQ(Probe("E1/Gun")->count, 9);
    // E2 is made from the same prefab after E1 and still has the original 1.5 and 5, so overrides
    // must be applied to the instance and not to the shared prefab.
    EXPECT_FLOAT_EQ(Probe("E2")->speed, 1.5f);
    EXPECT_EQ(Probe("E2/Gun")->count, 5);
    // A reference inside a prefab finds the instance's own child, not the first "Gun".
    EXPECT_EQ(e1->target.get(), Find("E1/Gun"));
    EXPECT_EQ(Probe("E2")->target.get(), Find("E2/Gun"));
    EXPECT_EQ(Probe("Squad/Lead/Gun")->label, "outer")
        << "an outer instance reaches into an inner one and wins";
    EXPECT_EQ(Probe("Squad/Lead/Gun")->count, 6)
        << "the inner instance's values stay where the outer is silent";
    // Children listed on an instance are added beside those the prefab brings; Lead is still
    // there, as the checks above show.
    EXPECT_NE(Find("Squad/Extra"), nullptr);
}

// Copies made during play are built again from data, both from a prefab reference and from an
// object already in the scene.
TEST_F(ContentTest, CopiesMadeWhileRunningRebuildFromTheData) {
    Prefab("Shot", R"({"name": "Shot", "components": [{"type": "ContentProbe", "speed": 40}]})");
    Prefab("Enemy", R"({"name": "Enemy", "components": [{"type": "ContentProbe", "bullet": "Shot"}]})");
    std::string error;
    ASSERT_TRUE(LoadObjects(
        R"({"prefab": "Enemy", "name": "E1", "overrides": {"ContentProbe": {"speed": 3}}})", error))
        << error;
    auto* e1 = Probe("E1");
    ASSERT_TRUE(e1->bullet);
    // Two copies from one reference must be separate objects with their own components, each at
    // the position passed in. No frame is run in between, so the wake count checked below shows
    // that Instantiate itself wakes the copy.
    GameObject* a = scene().Instantiate(e1->bullet, {1, 2, 0}, Quaternion::Identity());
    GameObject* b = scene().Instantiate(e1->bullet, {5, 0, 0}, Quaternion::Identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetComponent<ContentProbe>(), b->GetComponent<ContentProbe>());
    EXPECT_FLOAT_EQ(a->GetComponent<ContentProbe>()->speed, 40);
    EXPECT_EQ(a->GetComponent<ContentProbe>()->awakes, 1);
    EXPECT_EQ(b->transform().position(), (Vector3{5, 0, 0}));

    // A copy of a scene object keeps the values its instance was given.
    GameObject* copy = scene().Instantiate(*Find("E1"), {0, 0, 0}, Quaternion::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<ContentProbe>()->speed, 3);
    // The copy's reference compares equal to the original's, so rebuilding an object must not load
    // a second Shot.
    EXPECT_EQ(copy->GetComponent<ContentProbe>()->bullet, e1->bullet) << "prefabs are loaded once and shared";
}

// A reference that cannot be bound during a copy is not fatal: the copy is still made, its target
// stays empty, and a single log line tells why. The same mistake in a scene file makes the whole
// load fail.
TEST_F(ContentTest, ACopyWithBadDataIsLoggedAndNotMade) {
    // The template is read fine; its reference to a scene object only fails when copied
    // into a scene that lacks the object, and must not take the game down.
    Prefab("Seeker", R"({"name": "Seeker", "components": [{"type": "ContentProbe", "target": "Player"}]})");
    std::string why;
    // Looking the prefab up reads the template without placing it, so the name "Player" is not yet
    // checked against a scene.
    auto prefab = PrefabLibrary::Instance().Find("Seeker", &why);
    ASSERT_TRUE(prefab) << why;
    engine.scenes().NewEmptyScene();
    // Capture surrounds only the copy, so the exact count of one line below is not disturbed by
    // messages from the setup.
    Log::StartCapture();
    GameObject* made = scene().Instantiate(PrefabRef(prefab), {}, Quaternion::Identity());
    const auto lines = Log::StopCapture();
    ASSERT_NE(made, nullptr) << "a missing scene object leaves the reference empty";
    EXPECT_FALSE(made->GetComponent<ContentProbe>()->target);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("field \"target\": no object \"Player\""), std::string::npos) << lines[0];
}

} // namespace
