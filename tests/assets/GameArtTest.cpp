// Checks on the committed art and sound: the generated sheets must load through the
// resource store, stay inside their atlases, keep the indices the game reads, agree with
// the Tiled tileset, and the clips must be plain PCM WAV files of sensible lengths.
#include "platform/App.hpp"
#include "platform/Engine.hpp"
#include "platform/render/Resources.hpp"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

using namespace lb;
namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(LASTBAR_SOURCE_DIR) + "/assets";
const std::string kResources = kAssets + "/resources/";

std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[1] << 8 | p[0]); }

// Width and height from a PNG's header chunk; {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::string& path) {
    const auto d = ReadFile(path);
    const unsigned char magic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (d.size() < 24 || !std::equal(magic, magic + 8, d.begin()) || std::string(d.begin() + 12, d.begin() + 16) != "IHDR")
        return {0, 0};
    return {static_cast<int>(Be32(&d[16])), static_cast<int>(Be32(&d[20]))};
}

// Resource paths of the sheets this project draws (the caption sheets under Textos are
// generated and checked by their own tool).
std::vector<std::string> ArtSheetPaths() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kResources + "Sprites")) {
        const std::string rel = fs::relative(e.path(), kResources).string();
        if (e.path().extension() != ".json" || rel.find("Textos") != std::string::npos) continue;
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ArtFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.app().SetAssetDir(kAssets);
        Resources::ClearCache();
    }
    void TearDown() override { Resources::ClearCache(); }
    Engine engine;
};

using ArtSheets = ArtFixture;

TEST_F(ArtSheets, EverySheetLoadsAndStaysInsideItsAtlas) {
    const auto paths = ArtSheetPaths();
    ASSERT_GE(paths.size(), 10u) << "the generated sheets are missing from " << kResources;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto sprites = Resources::LoadAllSprites(path);
        ASSERT_FALSE(sprites.empty());
        const auto [w, h] = PngSize(sprites.front()->imagePath);
        ASSERT_GT(w, 0) << sprites.front()->imagePath << " is not a PNG";
        std::set<std::string> names;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const Sprite& s = *sprites[i];
            SCOPED_TRACE(s.name);
            EXPECT_TRUE(names.insert(s.name).second) << "name used twice";
            EXPECT_TRUE(s.w > 0 && s.h > 0);
            EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x + s.w <= w && s.y + s.h <= h) << "outside the " << w << "x" << h << " atlas";
            EXPECT_TRUE(s.pivot.x >= 0 && s.pivot.x <= 1 && s.pivot.y >= 0 && s.pivot.y <= 1);
            EXPECT_GT(s.pixelsPerUnit, 0);
            for (size_t j = 0; j < i; ++j) {
                const Sprite& o = *sprites[j];
                const bool apart = s.x + s.w <= o.x || o.x + o.w <= s.x || s.y + s.h <= o.y || o.y + o.h <= s.y;
                EXPECT_TRUE(apart) << "overlaps " << o.name;
            }
        }
    }
}

// Sheets that code reads by index or by name: their order is a contract.
TEST_F(ArtSheets, SheetsReadByIndexKeepTheirContract) {
    struct Case {
        const char* path;
        size_t atLeast;
        std::vector<std::string> leading; // names expected at indices 0, 1, ...
        bool sameSizeFrames;              // animation frames must not jump in size
    };
    const Case cases[] = {
        {"Sprites/Rayo_prueba", 11, {"Rayo_prueba_0", "Rayo_prueba_1"}, true},
        {"Sprites/binario_nuevo", 5, {"binario_nuevo_0", "binario_nuevo_1"}, true},
        {"Sprites/DropDowns", 4, {"DropDown_Normal", "DropDown_Resaltado", "DropDown_Pulsado", "DropDown_Abierto"}, true},
        {"Sprites/iconosMenu", 1, {"Candado"}, false},
        {"Sprites/Personaje", 6, {"Cabeza", "Torso", "BrazoDer", "BrazoIzq", "PiernaDer", "PiernaIzq"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto sprites = Resources::LoadAllSprites(c.path);
        ASSERT_GE(sprites.size(), c.atLeast);
        for (size_t i = 0; i < c.leading.size(); ++i) EXPECT_EQ(sprites[i]->name, c.leading[i]) << "index " << i;
        if (c.sameSizeFrames) {
            for (const auto& s : sprites) EXPECT_TRUE(s->w == sprites[0]->w && s->h == sprites[0]->h) << s->name;
        }
    }
}

// The hero's feet must stand where the sensing lines expect them: 3.6 units below the
// character's pivot, with the legs hung from the hips at the layout's -1.3.
TEST_F(ArtSheets, HeroLegsReachTheGroundLine) {
    for (const char* leg : {"Sprites/Personaje:PiernaDer", "Sprites/Personaje:PiernaIzq"}) {
        SCOPED_TRACE(leg);
        const SpriteRef s = Resources::LoadSprite(leg);
        ASSERT_TRUE(s);
        const float hipToSole = s->pivot.y * s->h / s->pixelsPerUnit;
        EXPECT_NEAR(-1.3f - hipToSole, -3.6f, 0.02f);
    }
}

// Background layers are wrapped by texture offset: each must be one sprite covering its
// whole image, and the image must be the same size in every variant so layers can swap.
TEST_F(ArtSheets, BackgroundLayersFillTheirImages) {
    int count = 0;
    for (const std::string& path : ArtSheetPaths()) {
        if (path.find("Sprites/Fondos/") != 0) continue;
        SCOPED_TRACE(path);
        ++count;
        const auto sprites = Resources::LoadAllSprites(path);
        ASSERT_EQ(sprites.size(), 1u);
        const auto [w, h] = PngSize(sprites[0]->imagePath);
        EXPECT_EQ(sprites[0]->x, 0);
        EXPECT_EQ(sprites[0]->y, 0);
        EXPECT_EQ(sprites[0]->w, w);
        EXPECT_EQ(sprites[0]->h, h);
    }
    EXPECT_EQ(count, 6) << "day and night, three layers each";
}

// Tiled computes a tile's rectangle from the tileset's grid; it must be the rectangle the
// game cuts for the sprite of the same index, or maps would show the wrong tiles.
using ArtTiles = ArtFixture;

TEST_F(ArtTiles, TiledTilesetMatchesTheAtlas) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kResources + "Sprites/Tiles.tsx").c_str()));
    const pugi::xml_node ts = doc.child("tileset");
    const int tw = ts.attribute("tilewidth").as_int(), th = ts.attribute("tileheight").as_int();
    const int margin = ts.attribute("margin").as_int(), spacing = ts.attribute("spacing").as_int();
    const int columns = ts.attribute("columns").as_int();
    const auto sprites = Resources::LoadAllSprites("Sprites/Tiles");
    ASSERT_EQ(static_cast<size_t>(ts.attribute("tilecount").as_int()), sprites.size());
    ASSERT_GT(columns, 0);

    const auto [w, h] = PngSize(sprites[0]->imagePath);
    EXPECT_EQ(ts.child("image").attribute("width").as_int(), w);
    EXPECT_EQ(ts.child("image").attribute("height").as_int(), h);

    std::map<int, pugi::xml_node> tiles;
    for (pugi::xml_node t : ts.children("tile")) tiles[t.attribute("id").as_int()] = t;
    int slopes = 0;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = *sprites[i];
        SCOPED_TRACE(s.name);
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        EXPECT_EQ(s.x, margin + col * (tw + spacing));
        EXPECT_EQ(s.y, margin + row * (th + spacing));
        EXPECT_EQ(s.w, tw);
        EXPECT_EQ(s.h, th);
        ASSERT_TRUE(tiles.count(static_cast<int>(i)));
        const pugi::xml_node props = tiles[static_cast<int>(i)].child("properties");
        EXPECT_STREQ(props.find_child_by_attribute("property", "name", "name").attribute("value").as_string(), s.name.c_str());
        const bool solid = props.find_child_by_attribute("property", "name", "solid").attribute("value").as_bool();
        EXPECT_EQ(solid, static_cast<bool>(tiles[static_cast<int>(i)].child("objectgroup")));
        if (const auto slope = props.find_child_by_attribute("property", "name", "slope")) {
            ++slopes;
            const std::string dir = slope.attribute("value").as_string();
            const float l = props.find_child_by_attribute("property", "name", "yLeft").attribute("value").as_float();
            const float r = props.find_child_by_attribute("property", "name", "yRight").attribute("value").as_float();
            EXPECT_EQ(dir, r > l ? "up" : "down");
            EXPECT_TRUE(tiles[static_cast<int>(i)].child("objectgroup").child("object").child("polygon")) << "a slope needs its polygon";
        }
    }
    EXPECT_EQ(slopes, 6) << "45 degrees up and down, and two pieces each way at about 26 degrees";
}

// What the mixer expects: RIFF/WAVE, 16-bit PCM, a data chunk that fits the file.
struct WavInfo {
    bool ok = false;
    int channels = 0, rate = 0, bits = 0;
    double seconds = 0;
};

WavInfo ReadWav(const std::string& path) {
    WavInfo info;
    const auto d = ReadFile(path);
    if (d.size() < 12 || std::string(d.begin(), d.begin() + 4) != "RIFF" || std::string(d.begin() + 8, d.begin() + 12) != "WAVE")
        return info;
    bool fmt = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        const std::string id(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = Le32(&d[at + 4]);
        if (at + 8 + size > d.size()) return info;
        if (id == "fmt " && size >= 16) {
            if (Le16(&d[at + 8]) != 1) return info; // not PCM
            info.channels = Le16(&d[at + 10]);
            info.rate = static_cast<int>(Le32(&d[at + 12]));
            info.bits = Le16(&d[at + 22]);
            fmt = true;
        } else if (id == "data" && fmt && info.channels > 0 && info.bits > 0) {
            info.seconds = double(size) / (info.rate * info.channels * (info.bits / 8));
            info.ok = size > 0;
            return info;
        }
        at += 8 + size + (size & 1);
    }
    return info;
}

TEST(ArtSounds, EveryClipIsShortPcmAndTheMusicLoops) {
    const std::string dir = kResources + "Sounds";
    // Loops must be long enough not to tire the ear, and effects short enough to stay snappy.
    const std::map<std::string, std::pair<double, double>> expected = {
        {"Musica_Nivel", {20, 30}}, {"Musica_Menu", {20, 30}}, {"Grillos", {2, 10}},
        {"Salto", {0.05, 0.5}},     {"DobleSalto", {0.05, 0.5}}, {"Disparo", {0.05, 0.5}},
        {"Golpe", {0.05, 1}},       {"Wifi", {0.05, 1}},       {"Pila", {0.05, 1}},
        {"CheckPoint", {0.1, 1.5}}, {"Muelle", {0.1, 1}},      {"Enchufe", {0.5, 3}},
        {"Chispa", {0.1, 1}},       {"EnemigoGolpe", {0.05, 0.5}}, {"EnemigoMuerte", {0.1, 1.5}},
        {"Click", {0.01, 0.2}},     {"GameOver", {0.5, 4}},    {"NivelCompletado", {0.5, 4}},
        {"AvisoBateria", {0.2, 2}}, {"Zumbido", {0.5, 3}},     {"Dron_Vuelo", {0.5, 3}}};
    std::uintmax_t total = 0;
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".wav") continue;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        total += e.file_size();
        const WavInfo w = ReadWav(e.path().string());
        ASSERT_TRUE(w.ok) << "not a readable PCM WAV";
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        if (auto it = expected.find(name); it != expected.end()) {
            found.insert(name);
            EXPECT_GE(w.seconds, it->second.first);
            EXPECT_LE(w.seconds, it->second.second);
        }
    }
    for (const auto& [name, range] : expected) EXPECT_TRUE(found.count(name)) << name << ".wav is missing";
    EXPECT_LT(total, 5u * 1024 * 1024) << "sounds should stay a few megabytes";
}

} // namespace
