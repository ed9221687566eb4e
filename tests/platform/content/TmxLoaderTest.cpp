/*
 * Loads tile maps as scenes and checks what they turn into: merged box colliders, slope polygons
 * and drawn chunks from tile layers, and prefab instances from object layers. Valid maps, sprites,
 * sounds and prefabs come from the fixture folder, while broken maps are generated into the test's
 * own folder from a small template. The tests share that setup and the ContentProbe component,
 * which shows the property values that reached a placed prefab. One test also joins the two
 * formats by letting a JSON scene stand on a map.
 */
#include "platform/content/ContentFixture.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/PolygonCollider2D.hpp"
#include "platform/physics/RegisterPhysicsComponents.hpp"
#include "platform/render/RegisterRenderComponents.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TileChunkRenderer.hpp"

#include <algorithm>

using namespace lb;
using namespace lbtest;

namespace {

// Built from a path macro, so the fixtures are found whatever folder the tests are started in.
const std::string kFixtures = std::string(LASTBAR_SOURCE_DIR) + "/tests/fixtures/content";

// Points assets and prefabs at the fixture folder. This happens after the base SetUp, so these
// settings are the ones in force when a test body runs.
class ContentTmx : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        RegisterPhysicsComponents();
        RegisterRenderComponents();
        engine.app().SetAssetDir(kFixtures);
        // Cached resources are dropped once the asset folder has changed, so that a path such as
        // "Tiles/Ground" is looked up in the fixtures and not answered from an earlier folder.
        Resources::ClearCache();
        PrefabLibrary::Instance().SetDirectory(kFixtures + "/prefabs");
    }
    void TearDown() override {
        // Cleared again on the way out, so later tests do not get the fixtures' resources from the
        // cache.
        Resources::ClearCache();
        ContentTest::TearDown();
    }
    // A one-layer map over an inline tileset of four plain tiles, 16 px = 1 unit.
    std::string Map(const std::string& layerData, const std::string& objects = "",
                    const std::string& extra = "") {
        // The layer is 4 by 2, so its data needs eight entries: 0 for an empty cell or 1 to 4 for
        // the tileset's tiles. The extra text goes in before that layer, which lets a case add a
        // second tileset or another layer. Each call overwrites the same map.tmx.
        return Write("map.tmx", R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="4" height="2" tilewidth="16" tileheight="16" infinite="0">
 <properties><property name="pixelsPerUnit" type="float" value="16"/></properties>
 <tileset firstgid="1" name="Plain" tilewidth="16" tileheight="16" tilecount="4" columns="4"/>
 )" + extra + R"(<layer id="1" name="Suelo" width="4" height="2">)" +
                                    layerData + R"(</layer>
 <objectgroup id="2" name="Objetos">)" +
                                    objects + R"(</objectgroup>
</map>)");
    }
};

// A collider reduced to its centre and size, so that boxes can be sorted and compared as plain
// values.
struct Box {
    Vector2 center, size;
    // Orders boxes from bottom to top and then from left to right, which gives a fixed order
    // whatever order the colliders were added in.
    bool operator<(const Box& o) const {
        return center.y != o.center.y ? center.y < o.center.y : center.x < o.center.x;
    }
};

// Checks the ground layer's colliders and drawn tiles against each other. The four boxes cover 10
// + 5 + 4 + 3 = 22 tiles and the two slopes one each; with the grass tile, which is drawn but does
// not collide, that makes the 25 tiles of the chunk.
TEST_F(ContentTmx, TileLayersBecomeMergedGroundWithSlopesAndSprites) {
    std::string error;
    ASSERT_TRUE(engine.scenes().LoadFileNow(kFixtures + "/maps/Ground.tmx", error)) << error;
    GameObject* ground = Find("TilemapSuelo");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->tag, "Suelo");
    EXPECT_EQ(ground->layer, LayerMask::NameToLayer("CapaSuelo"));

    std::vector<Box> boxes;
    for (auto* b : ground->GetComponents<BoxCollider2D>()) {
        // Offsets serve as positions in the map, one unit per tile, with y growing upwards from
        // the bottom row.
        boxes.push_back({b->offset(), b->size()});
        // Only the platform's tiles are marked one-way.
        EXPECT_EQ(b->oneWay(), b->offset() == (Vector2{7.5f, 3.5f})) << b->offset().x << ", " << b->offset().y;
    }
    std::sort(boxes.begin(), boxes.end());
    // Ten tiles of the bottom row make one box, the two-high block one more, the rest of the
    // middle row one, and the one-way platform its own.
    ASSERT_EQ(boxes.size(), 4u);
    // Listed in sorted order. The two-high block spans y 1 to 3, so its centre at y = 2 puts it
    // after the middle row's box at 1.5, although both start at the same height.
    const Box expected[] = {
        {{5, 0.5f}, {10, 1}}, {{7.5f, 1.5f}, {5, 1}}, {{1, 2}, {2, 2}}, {{7.5f, 3.5f}, {3, 1}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes[i].center, expected[i].center) << i;
        EXPECT_EQ(boxes[i].size, expected[i].size) << i;
    }

    // These are not sorted, so the order is checked too: the slope at x = 3 comes before the one
    // at x = 4. Back to back they form a peak at x = 3 to 5, falling from (3, 2) and rising to (5,
    // 2).
    auto polygons = ground->GetComponents<PolygonCollider2D>();
    ASSERT_EQ(polygons.size(), 2u);
    // The flipped tile falls to the right, the plain one rises: the same tile both ways.
    EXPECT_EQ(polygons[0]->points(), (std::vector<Vector2>{{3, 1}, {4, 1}, {3, 2}}));
    EXPECT_EQ(polygons[1]->points(), (std::vector<Vector2>{{4, 1}, {5, 1}, {5, 2}}));

    // Every drawn tile is in the layer's one chunk (the map is smaller than a chunk), grass
    // included, in the layer's sorting order; only the ground collides.
    ASSERT_EQ(ground->transform().childCount(), 1);
    GameObject& chunkObject = ground->transform().GetChild(0)->gameObject();
    EXPECT_EQ(chunkObject.name, "Chunk_0_0");
    auto* chunk = chunkObject.GetComponent<TileChunkRenderer>();
    ASSERT_NE(chunk, nullptr);
    ASSERT_EQ(chunk->tiles().size(), 25u);
    EXPECT_EQ(chunk->sortingOrder, -1);
    // The tile count doubles as "not found", since it is one past the last index; the assertion
    // after the loop catches it before the index is used.
    std::size_t grass = chunk->tiles().size();
    for (std::size_t i = 0; i < chunk->tiles().size(); ++i)
        if (chunk->tiles()[i].sprite->name == "Hierba") grass = i;
    ASSERT_LT(grass, chunk->tiles().size());
    // A centre of (0.5, 3.5) is the first column of the fourth row from the bottom.
    const WorldRect g = chunk->TileBounds(grass);
    EXPECT_EQ((Vector2{(g.minX + g.maxX) / 2, (g.minY + g.maxY) / 2}), (Vector2{0.5f, 3.5f}));

    GameObject* back = Find("TilemapFondo");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetComponents<Collider2D>().empty()) << "a decoration layer does not collide";
    ASSERT_EQ(back->transform().childCount(), 1);
    auto* backChunk = back->transform().GetChild(0)->gameObject().GetComponent<TileChunkRenderer>();
    ASSERT_NE(backChunk, nullptr);
    EXPECT_EQ(backChunk->tiles().size(), 1u);
    // One below the ground's -1, so the two layers keep separate places in the drawing order.
    EXPECT_EQ(backChunk->sortingOrder, -2);
}

// Each placed object is a prefab instance whose map properties act as overrides. Positions are
// turned from the map's downward pixels into upward units, while z stays as the prefab has it.
TEST_F(ContentTmx, ObjectLayersPlacePrefabsWithTheirOverrides) {
    std::string error;
    ASSERT_TRUE(engine.scenes().LoadFileNow(kFixtures + "/maps/Ground.tmx", error)) << error;

    auto* coin = Probe("Moneda1");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(Find("Moneda1")->transform().position(), (Vector3{2.5f, 3.5f, 1})) << "y flipped, z kept";
    EXPECT_FLOAT_EQ(coin->speed, 4.5f);
    EXPECT_EQ(coin->label, "hola");
    // The name is resolved among the placed objects, as a path in a JSON scene would be.
    EXPECT_EQ(coin->target.get(), Find("Meta")) << "an object property names another placed object";
    EXPECT_TRUE(Find("Moneda1")->GetComponent<CircleCollider2D>()->isTrigger())
        << "the prefab's other values stay";

    auto* goal = Probe("Meta");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(Find("Meta")->transform().position(), (Vector3{8.5f, 3.5f, 1}))
        << "a rectangle places at its centre";
    EXPECT_EQ(goal->label, "coin");
    EXPECT_FALSE(Find("Meta")->transform().FacesLeft());

    // The unnamed tile object keeps the prefab's name; its flip turns it to face left.
    GameObject* flipped = nullptr;
    // The object has no name of its own to look up, so it is found through its tag and the name it
    // took from the prefab.
    for (GameObject* g : scene().FindAllWithTag("Item"))
        if (g->name == "Coin") flipped = g;
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->transform().position(), (Vector3{5.5f, 1.5f, 1}));
    EXPECT_TRUE(flipped->transform().FacesLeft());

    // Counting the tagged objects also catches a surplus instance, which the lookups by name above
    // would miss.
    EXPECT_EQ(scene().FindAllWithTag("Item").size(), 3u) << "the untyped note is not placed";
    EXPECT_NE(Find("LevelManager/Music"), nullptr) << "the map's cast is added";
}

// Sprites and sounds are named by resource path; the map tests share their fixture sheet.
TEST_F(ContentTmx, SpriteAndSoundReferencesComeFromTheResources) {
    std::string error;
    ASSERT_TRUE(
        LoadObjects(R"({"name": "A", "components": [{"type": "ContentProbe", "sprite": "Tiles/Ground:Cuesta",
                                                             "clip": "Sonidos/Beep"}]},
                               {"name": "B", "components": [{"type": "ContentProbe", "sprite": "Tiles/Ground#3",
                                                             "clip": null}]})",
                    error))
        << error;
    ASSERT_TRUE(Probe("A")->sprite);
    EXPECT_EQ(Probe("A")->sprite->index, 2);
    ASSERT_TRUE(Probe("A")->clip);
    EXPECT_NEAR(Probe("A")->clip->length, 0.25f, 1e-3);
    EXPECT_EQ(Probe("B")->sprite->name, "Plataforma");
    EXPECT_FALSE(Probe("B")->clip);

    const struct {
        const char* objects;
        const char* expect;
    } bad[] = {
        {R"({"name": "C", "components": [{"type": "ContentProbe", "sprite": "Tiles/Ground:Nada"}]})",
         "object \"C\": field \"sprite\": no sprite \"Tiles/Ground:Nada\""},
        {R"({"name": "C", "components": [{"type": "ContentProbe", "sprite": 3}]})",
         "field \"sprite\": expected a sprite"},
        {R"({"name": "C", "components": [{"type": "ContentProbe", "clip": "Sonidos/Nada"}]})",
         "object \"C\": field \"clip\": no sound clip \"Sonidos/Nada\""},
    };
    // The error string is carried from round to round, but each expected text differs from the
    // message before it, so a stale message cannot pass.
    for (const auto& c : bad) {
        EXPECT_FALSE(LoadObjects(c.objects, error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

// Each case puts one mistake into an otherwise valid map, and the message must name the file along
// with the object or field at fault.
TEST_F(ContentTmx, BadMapsNameFileObjectAndField) {
    // Eight entries for the 4 by 2 layer: a full top row of tile 1 and an empty bottom row. Cases
    // about objects or extra elements use it so that the layer itself gives no error.
    const std::string good = R"(<data encoding="csv">1,1,1,1,0,0,0,0</data>)";
    // Most rows differ in how a property is addressed. "ContentProbe.sped" names one component,
    // while "lable" is offered to each of them and fails because none reads it. An untyped value
    // is a text, so "fast" is refused as a number by the component; a value typed as int, such as
    // "2.5", is refused by the map reader. The 8 by 1 layer has the same eight tiles as the 4 by 2
    // map, so only comparing the sides can catch it.
    const struct {
        std::string data, objects, extra;
        const char* expect;
    } cases[] = {
        {R"(<data encoding="base64">AAAA</data>)", "", "",
         "object \"TilemapSuelo\": field \"data\": only CSV"},
        {R"(<data encoding="csv">1,1,1</data>)", "", "", "field \"data\": 3 tiles for a layer of 8"},
        {R"(<data encoding="csv">1,1,1,9,0,0,0,0</data>)", "", "", "tile 9 is in no tileset"},
        {R"(<data encoding="csv">1,1,x,1,0,0,0,0</data>)", "", "", "expected tile numbers, got \"x\""},
        {good, R"(<object id="1" name="C1" type="Nothing" x="0" y="0"/>)", "",
         "object \"C1\": field \"prefab\": no prefab \"Nothing\""},
        {good,
         R"(<object id="1" name="C1" type="Coin" x="0" y="0"><properties><property name="ContentProbe.speed" value="fast"/></properties></object>)",
         "", "map.tmx: object \"C1\": field \"speed\": expected a number, got a text"},
        {good,
         R"(<object id="1" name="C1" type="Coin" x="0" y="0"><properties><property name="Animator.speed" type="float" value="2"/></properties></object>)",
         "", "object \"C1\": field \"overrides\": prefab \"Coin\" has no component \"Animator\""},
        {good,
         R"(<object id="1" name="C1" type="Coin" x="0" y="0"><properties><property name="count" type="int" value="2.5"/></properties></object>)",
         "", "object \"C1\": field \"count\": \"2.5\" is not a valid int"},
        {good,
         R"(<object id="1" name="C1" type="Coin" x="0" y="0"><properties><property name="ContentProbe.sped" type="float" value="2"/></properties></object>)",
         "", "map.tmx: object \"C1\": field \"sped\": unknown field"},
        // A property without a component name reaches every component; none reads this one.
        {good,
         R"(<object id="1" name="C1" type="Coin" x="0" y="0"><properties><property name="lable" value="x"/></properties></object>)",
         "", "object \"C1\": field \"lable\": unknown field: not read by \"ContentProbe\""},
        {good, R"(<object id="1" name="C1" type="Coin" x="zero" y="0"/>)", "",
         "object \"C1\": field \"x\": expected a number"},
        {good, "", R"(<tileset firstgid="5" source="missing.tsx"/>)", "field \"source\": cannot read"},
        {good, R"(<object id="1" name="C1" template="coin.tx" x="0" y="0"/>)", "",
         "object \"C1\": field \"template\": object templates are not read"},
        // The right number of tiles for a layer whose size is not the map's.
        {good, "", R"(<layer id="9" name="Wide" width="8" height="1"><data encoding="csv">1,1,1,1,1,1,1,1</data></layer>)",
         "object \"TilemapWide\": field \"width\": a layer of 8x1 tiles in a map of 4x2"},
        {good,
         R"(<object id="1" name="C1" type="Coin" x="0" y="0"><properties><property name="ContentProbe.numbers" value=")" +
             std::string(100000, '[') + std::string(100000, ']') + R"("/></properties></object>)",
         "", "object \"C1\": field \"ContentProbe.numbers\": lists nested deeper than"},
    };
    for (const auto& c : cases) {
        const std::string path = Map(c.data, c.objects, c.extra);
        std::string error;
        EXPECT_FALSE(engine.scenes().LoadFileNow(path, error)) << c.expect;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.expect << "\n -> " << error;
        // The file is checked apart from the expected text, so rows that leave it out still
        // require it.
        EXPECT_NE(error.find("map.tmx"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(engine.scenes().LoadFileNow(Write("broken.tmx", "<map><layer"), error));
    EXPECT_NE(error.find("broken.tmx: not a valid map"), std::string::npos) << error;
    // 100000 by 100000 is ten thousand million tiles, more than a 32-bit count can hold, so the
    // size must be judged without relying on such a product. The map has no layers, which means
    // its header alone is enough to refuse it.
    EXPECT_FALSE(engine.scenes().LoadFileNow(
        Write(
            "big.tmx",
            R"(<map orientation="orthogonal" width="100000" height="100000" tilewidth="16" tileheight="16"/>)"),
        error));
    EXPECT_NE(error.find("field \"width\""), std::string::npos) << error;
    // Big enough to hang the load if it were read, and refused at once.
    EXPECT_FALSE(engine.scenes().LoadFileNow(
        Write(
            "huge.tmx",
            R"(<map orientation="orthogonal" width="2000" height="2000" tilewidth="16" tileheight="16"/>)"),
        error));
    // 2000 by 2000 is 4000000 tiles. Each side is well inside the range and only the product
    // passes 1000000, so the limit applies to the tiles and not to the sides.
    EXPECT_NE(error.find("huge.tmx: field \"width\": expected a map size of 1..1000000 tiles"), std::string::npos)
        << error;
}

// A JSON scene can name a map and add its own objects to what the map brings. The map path is
// taken from the asset folder: the scene file lies elsewhere, in the test's folder, and still
// finds it.
TEST_F(ContentTmx, AJsonSceneCanStandOnAMapOfTheAssets) {
    std::string error;
    // This local holds the file's path and hides the fixture's scene() for the rest of the test.
    const std::string scene = Write("showcase.json", R"({"version": 1, "map": "maps/Ground.tmx",
        "objects": [{"name": "Exhibit", "position": [3, 4, 0]}]})");
    ASSERT_TRUE(engine.scenes().LoadFileNow(scene, error)) << error;
    EXPECT_NE(Find("TilemapSuelo"), nullptr);
    ASSERT_NE(Find("Exhibit"), nullptr);
    EXPECT_FLOAT_EQ(Find("Exhibit")->transform().position().x, 3);

    // Only a map under the assets folder, named the way the build list names maps.
    for (const char* bad : {R"("../content/maps/Ground.tmx")", R"("/etc/passwd.tmx")", R"("maps/Ground.json")",
                            R"(3)", R"("")"}) {
        // Puts the rejected value into failure output, since the error text alone may not tell
        // which round failed. The values are spliced in as raw JSON, quotes included, which is how
        // the bare number 3 can be tried. The first one leads back to the real Ground.tmx by way
        // of the parent folder and is still refused, so it is the form of the path that counts and
        // not whether a file is there.
        SCOPED_TRACE(bad);
        const std::string path =
            Write("bad.json", std::string(R"({"version": 1, "map": )") + bad + R"(, "objects": []})");
        EXPECT_FALSE(engine.scenes().LoadFileNow(path, error));
        EXPECT_NE(error.find("field \"map\""), std::string::npos) << error;
    }
}

} // namespace
