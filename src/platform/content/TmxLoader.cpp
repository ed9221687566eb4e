/*
 * Turns an orthogonal Tiled map into the objects of a scene. One reader makes a single pass: it
 * checks the map's size, loads its tilesets and scale, builds the prefabs listed in the map's
 * "cast" property, then walks the layers in document order. A tile layer becomes one object with
 * merged colliders and sprite chunks, while each typed map object becomes a JSON prefab instance
 * built by ObjectBuilder, the path JSON scenes take. Tiled's pixels with y down become units with
 * y up, the map's bottom-left corner at the origin. References are resolved last, since an object
 * may name one from a later layer.
 */
#include "platform/content/TmxLoader.hpp"

#include "platform/App.hpp"
#include "platform/Assets.hpp"
#include "platform/ComponentRegistry.hpp"
#include "platform/Engine.hpp"
#include "platform/Fields.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/TextFile.hpp"
#include "platform/content/BuildContext.hpp"
#include "platform/content/JsonDocument.hpp"
#include "platform/content/LayerNames.hpp"
#include "platform/content/ObjectBuilder.hpp"
#include "platform/render/Resources.hpp"
#include "platform/render/TileChunkRenderer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

namespace lb {

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Tiled keeps flips in the top bits of a tile number; the diagonal flip (0x20000000) is not
// drawn.
constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u;
// Clears the top four bits, so a cell with flips set still finds its tile: 0x80000005 is tile 5
// flipped horizontally.
constexpr std::uint32_t kGidMask = 0x0fffffffu;
// Cells of a map (10000 x 100) and of all its tile layers together: far beyond any level,
// and small enough that a corrupt or hostile size is refused at once instead of exhausting
// memory or time.
constexpr long long kMaxCells = 1'000'000;
// Compared with the running sum over layers: four layers of 1,000,000 cells still load, a fifth is
// refused.
constexpr long long kMaxLayerCells = 4'000'000;
// Bounds the recursion of CollectObjectNames and ReadLayers. The map itself is depth 0, so sixteen
// nested groups are read and a seventeenth is an error.
constexpr int kMaxGroupDepth = 16;

// An empty object means the map itself is at fault, and the message then names just file and
// field. Being noreturn, it can end a function that returns a value, as in BoolProperty.
[[noreturn]] void Fail(const std::string& file, const std::string& object, const std::string& field,
                       const std::string& what) {
    if (object.empty()) throw ContentError(file + ": field \"" + field + "\": " + what);
    throw ContentError(FieldErrorText(file, object, field, what));
}

// Succeeds only when the whole text is a number: "", "12px", " 12", "+12" and values beyond 64
// bits all fail. On failure out may already hold the leading digits, so use it only after true.
bool ParseInt(std::string_view s, long long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// from_chars takes no leading plus, so one is dropped first. It does accept "inf" and "nan", which
// the finite check refuses, so they cannot reach the geometry.
bool ParseDouble(std::string_view s, double& out) {
    if (s.empty()) return false;
    if (s[0] == '+') s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Both parts stay raw text; the value is converted, and its errors found, only when something asks
// for it.
struct Property {
    std::string type, value;
};
using Properties = std::vector<std::pair<std::string, Property>>;

// Reads just the node's own properties element; a node without one gives an empty list. A missing
// type means "string", which Tiled leaves unwritten. File order and duplicates are kept.
Properties ReadProperties(pugi::xml_node node) {
    Properties out;
    for (pugi::xml_node p : node.child("properties").children("property")) {
        // Long texts are written as the element's content instead of a value attribute.
        std::string value = p.attribute("value") ? p.attribute("value").as_string() : p.text().as_string();
        out.push_back(
            {p.attribute("name").as_string(), {p.attribute("type").as_string("string"), std::move(value)}});
    }
    return out;
}

// The first match wins. The pointer leads into props, so it is valid only while that list lives
// unchanged.
const Property* FindProperty(const Properties& props, std::string_view name) {
    for (const auto& [n, p] : props)
        if (n == name) return &p;
    return nullptr;
}

// The attribute as an integer; missing gives `def`, malformed is an error.
long long IntAttr(pugi::xml_node node, const char* name, long long def, const std::string& file,
                  const std::string& object) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return def;
    long long v = 0;
    if (!ParseInt(a.as_string(), v))
        Fail(file, object, name, "expected a whole number, got \"" + std::string(a.as_string()) + "\"");
    return v;
}

// Follows the rules of IntAttr: a missing attribute gives def, while a malformed or non-finite one
// is an error.
double NumberAttr(pugi::xml_node node, const char* name, double def, const std::string& file,
                  const std::string& object) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return def;
    double v = 0;
    if (!ParseDouble(a.as_string(), v))
        Fail(file, object, name, "expected a number, got \"" + std::string(a.as_string()) + "\"");
    return v;
}

// Only the exact words count: "True" or "1" is an error rather than a silent false.
bool BoolProperty(const Properties& props, std::string_view name, bool def, const std::string& file,
                  const std::string& object) {
    const Property* p = FindProperty(props, name);
    if (!p) return def;
    if (p->value == "true") return true;
    if (p->value == "false") return false;
    Fail(file, object, std::string(name), "expected true or false, got \"" + p->value + "\"");
}

// The declared type is not looked at, so a string property holding "10" reads as well as a float
// one.
double NumberProperty(const Properties& props, std::string_view name, double def, const std::string& file,
                      const std::string& object) {
    const Property* p = FindProperty(props, name);
    if (!p) return def;
    double v = 0;
    if (!ParseDouble(p->value, v))
        Fail(file, object, std::string(name), "expected a number, got \"" + p->value + "\"");
    return v;
}

// Tiled writes colours as "#AARRGGBB" (or "#RRGGBB").
bool TiledColor(const std::string& s, json& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Ordered alpha, red, green, blue. Six digits start filling at index 1 and leave alpha at 255.
    unsigned v[4] = {255, 0, 0, 0};
    const std::size_t first = s.size() == 9 ? 0 : 1;
    for (std::size_t i = 1, k = first; i < s.size(); i += 2, ++k) {
        const auto r = std::from_chars(s.data() + i, s.data() + i + 2, v[k], 16);
        // The end check refuses a pair with one good digit, such as "1G", where from_chars alone
        // would succeed.
        if (r.ec != std::errc() || r.ptr != s.data() + i + 2) return false;
    }
    // The JSON order is red, green, blue, alpha in 0..1, so "#80FF0000" gives [1, 0, 0, 0.502].
    out = json::array({v[1] / 255.0, v[2] / 255.0, v[3] / 255.0, v[0] / 255.0});
    return true;
}

// The defaults describe a tile without properties: a full solid cell. yLeft and yRight are the
// surface's heights at the tile's two edges, as fractions from its bottom, and count only when
// slope is not 0.
struct TileInfo {
    bool solid = true;
    bool oneWay = false;
    int slope = 0; // +1 rises to the right, -1 falls
    double yLeft = 0, yRight = 1;
};

// Covers the tile numbers from firstGid up to firstGid + count - 1. The tiles map is keyed by
// local id and holds only tiles the file describes; InfoOf supplies the defaults for the rest.
struct Tileset {
    std::uint32_t firstGid = 1;
    std::uint32_t count = 0; // 0: unknown, any id
    int tileW = 0, tileH = 0;
    std::string sheet; // resource path of the sprite sheet; empty: nothing to draw
    double pixelsPerUnit = 0;
    // <tileoffset>: Tiled draws every tile of the set shifted by it (pixels, y down); the
    // collision stays on the grid. Art can so sit lower than the surface characters stand on.
    double offsetX = 0, offsetY = 0;
    std::map<int, TileInfo> tiles;
};

// A box of merged cells, rows and columns inclusive-exclusive.
struct CellRect {
    // Rows count from the top of the map, so r0 is the upper edge: c0 = 2, c1 = 5 covers columns
    // 2, 3 and 4.
    int c0, c1, r0, r1;
    bool oneWay;
};

// Meant for one Load per instance: the tilesets, the layer counters and the cell total add up in
// members and are not reset.
class TmxReader {
public:
    TmxReader(const std::string& path, Scene& scene) : file_(path), ctx_(scene, true), builder_(ctx_) {}

    // The order of steps matters. Tilesets default to the map's tile size, the scale falls back on
    // the first tileset, and the object names and the layer count must be known before a layer is
    // built.
    void Load() {
        // Read through the checked whole-file read: a directory or a FIFO given as a map
        // must be refused, not sized at 2^63 bytes or waited on.
        std::string why;
        const std::optional<std::string> text = ReadTextFile(file_, &why);
        if (!text) throw ContentError(file_ + ": cannot be read: " + why);
        // load_buffer copies the text, so the tree does not depend on the local string.
        const pugi::xml_parse_result r = xml_.load_buffer(text->data(), text->size());
        if (!r) {
            throw ContentError(file_ + ": not a valid map: " + r.description() + " at byte " +
                               std::to_string(r.offset));
        }
        map_ = xml_.child("map");
        if (!map_) throw ContentError(file_ + ": not a Tiled map (no <map>)");
        if (std::string(map_.attribute("orientation").as_string("orthogonal")) != "orthogonal")
            Fail(file_, "", "orientation", "only orthogonal maps are read");
        if (IntAttr(map_, "infinite", 0, file_, "") != 0)
            Fail(file_, "", "infinite", "infinite maps are not read");
        // A missing size reads as 0 and is refused by the range checks below.
        width_ = IntAttr(map_, "width", 0, file_, "");
        height_ = IntAttr(map_, "height", 0, file_, "");
        tileW_ = IntAttr(map_, "tilewidth", 0, file_, "");
        tileH_ = IntAttr(map_, "tileheight", 0, file_, "");
        // Each side is bounded before the product is taken, so the product stays within 10^12 and
        // cannot overflow.
        if (width_ <= 0 || height_ <= 0 || width_ > kMaxCells || height_ > kMaxCells ||
            width_ * height_ > kMaxCells)
            Fail(file_, "", "width", "expected a map size of 1.." + std::to_string(kMaxCells) + " tiles");
        if (tileW_ <= 0 || tileH_ <= 0 || tileW_ > 4096 || tileH_ > 4096)
            Fail(file_, "", "tilewidth", "expected a tile size of 1..4096 pixels");
        mapProps_ = ReadProperties(map_);

        ReadTilesets();
        // The tilesets are sorted by now, so front() is the one with the lowest firstgid. The
        // map's own pixelsPerUnit wins over that tileset's, and 10 is the last resort: a 16 pixel
        // tile is then 1.6 units wide.
        double ppu = tilesets_.empty() ? 0 : tilesets_.front().pixelsPerUnit;
        if (ppu <= 0) ppu = 10;
        ppu_ = NumberProperty(mapProps_, "pixelsPerUnit", ppu, file_, "");
        if (!(ppu_ > 0)) Fail(file_, "", "pixelsPerUnit", "expected a number above 0");

        // Looked up once. A missing layer becomes an error only when a tile layer needs it, so a
        // map of objects alone loads without it.
        groundLayer_ = LayerByName("CapaSuelo");
        spritesRegistered_ = ComponentRegistry::Instance().Has("SpriteRenderer");
        CollectObjectNames(map_, 0);
        for (pugi::xml_node n = map_.first_child(); n; n = n.next_sibling())
            if (std::string_view(n.name()) == "layer") ++tileLayerCount_;

        BuildCast();
        ReadLayers(map_, 0);
        // Must stay after the last layer: an object property can name an object that is built
        // later than its owner.
        ctx_.ResolveFixups();
    }

private:
    // A bare file name has no parent path and gives ".", the working directory.
    std::string Dir(const std::string& path) const {
        const fs::path p(path);
        return p.has_parent_path() ? p.parent_path().string() : std::string(".");
    }

    // A tileset image under assets/resources is the sprite sheet of the same path.
    std::string SheetFor(const std::string& imagePath) const {
        const std::string root =
            Engine::HasCurrent() ? Engine::Current().app().assetDir() : App::DefaultAssetDir();
        std::error_code ec;
        // Both paths are brought to canonical form first, so that ".." steps and links do not
        // spoil the comparison. An image at resources/tiles/suelo.png gives "tiles/suelo".
        const fs::path resources = fs::weakly_canonical(fs::path(root) / "resources", ec);
        const fs::path image = fs::weakly_canonical(imagePath, ec);
        if (ec) return {};
        const fs::path rel = image.lexically_relative(resources);
        // An image outside the resources folder gives an empty sheet name: its tiles still collide
        // but are not drawn.
        if (rel.empty() || *rel.begin() == "..") return {};
        return (rel.parent_path() / rel.stem()).generic_string();
    }

    // A tileset is either embedded in the map or named by "source". In both cases firstgid comes
    // from the map's element; the rest is read from node, and where is the file that errors name.
    void ReadTilesets() {
        for (pugi::xml_node ts : map_.children("tileset")) {
            Tileset t;
            const long long first = IntAttr(ts, "firstgid", 1, file_, "tileset");
            if (first < 1 || first > static_cast<long long>(kGidMask))
                Fail(file_, "tileset", "firstgid", "out of range");
            t.firstGid = static_cast<std::uint32_t>(first);
            pugi::xml_node node = ts;
            std::string where = file_;
            pugi::xml_document* external = nullptr;
            if (pugi::xml_attribute src = ts.attribute("source")) {
                // The source is relative to the map file, not to the working directory.
                const std::string path = (fs::path(Dir(file_)) / src.as_string()).lexically_normal().string();
                // node becomes a handle into this document, which must therefore outlive it. The
                // unique_ptr keeps the document's address fixed while the vector grows.
                externals_.emplace_back(std::make_unique<pugi::xml_document>());
                external = externals_.back().get();
                std::string why;
                const std::optional<std::string> text = ReadTextFile(path, &why);
                if (!text) Fail(file_, "tileset", "source", "cannot read \"" + path + "\": " + why);
                const pugi::xml_parse_result r = external->load_buffer(text->data(), text->size());
                if (!r) Fail(file_, "tileset", "source", "cannot read \"" + path + "\": " + r.description());
                node = external->child("tileset");
                if (!node) Fail(file_, "tileset", "source", "\"" + path + "\" is not a Tiled tileset");
                where = path;
            }
            const std::string name = node.attribute("name").as_string("tileset");
            t.tileW = static_cast<int>(IntAttr(node, "tilewidth", tileW_, where, name));
            t.tileH = static_cast<int>(IntAttr(node, "tileheight", tileH_, where, name));
            if (t.tileW <= 0 || t.tileH <= 0) Fail(where, name, "tilewidth", "expected a tile size above 0");
            // A missing count reads as 0, which switches off the upper bound in Resolve.
            const long long count = IntAttr(node, "tilecount", 0, where, name);
            if (count < 0 || count > kMaxCells) Fail(where, name, "tilecount", "out of range");
            t.count = static_cast<std::uint32_t>(count);
            const Properties props = ReadProperties(node);
            t.pixelsPerUnit = NumberProperty(props, "pixelsPerUnit", 0, where, name);
            if (pugi::xml_node offset = node.child("tileoffset")) {
                t.offsetX = NumberAttr(offset, "x", 0, where, name + " tileoffset");
                t.offsetY = NumberAttr(offset, "y", 0, where, name + " tileoffset");
            }
            // An explicit "sheet" property wins over the image. The image's path is relative to
            // the file holding the tileset, which may be in another folder than the map.
            if (const Property* sheet = FindProperty(props, "sheet"))
                t.sheet = sheet->value;
            else if (pugi::xml_node image = node.child("image"))
                t.sheet = SheetFor((fs::path(Dir(where)) / image.attribute("source").as_string()).string());
            for (pugi::xml_node tile : node.children("tile")) {
                const long long id = IntAttr(tile, "id", -1, where, name);
                if (id < 0 || id > static_cast<long long>(kGidMask))
                    Fail(where, name, "id", "expected a tile id");
                const std::string tileName = name + " tile " + std::to_string(id);
                const Properties tp = ReadProperties(tile);
                TileInfo info;
                info.solid = BoolProperty(tp, "solid", true, where, tileName);
                info.oneWay = BoolProperty(tp, "oneWay", false, where, tileName);
                // An empty slope value counts as flat. "up" runs from 0 to 1 and "down" from 1 to
                // 0 unless yLeft or yRight says otherwise: "up" with yRight 0.5 climbs to half the
                // tile's height.
                if (const Property* slope = FindProperty(tp, "slope")) {
                    if (slope->value == "up")
                        info.slope = 1;
                    else if (slope->value == "down")
                        info.slope = -1;
                    else if (!slope->value.empty())
                        Fail(where, tileName, "slope",
                             "expected \"up\" or \"down\", got \"" + slope->value + "\"");
                    info.yLeft = info.slope < 0 ? 1 : 0;
                    info.yRight = info.slope < 0 ? 0 : 1;
                    info.yLeft = NumberProperty(tp, "yLeft", info.yLeft, where, tileName);
                    info.yRight = NumberProperty(tp, "yRight", info.yRight, where, tileName);
                    // Heights outside 0..1 would push the polygon out of its cell.
                    if (info.yLeft < 0 || info.yLeft > 1 || info.yRight < 0 || info.yRight > 1)
                        Fail(where, tileName, "yLeft", "slope heights are fractions of the tile, 0..1");
                }
                t.tiles[static_cast<int>(id)] = info;
            }
            tilesets_.push_back(std::move(t));
        }
        // Resolve and the scale fallback in Load rely on this order. The vector must not change
        // afterwards, since tile layers keep pointers and indices into it.
        std::sort(tilesets_.begin(), tilesets_.end(),
                  [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    }

    // The tileset and local id of a tile; throws for a gid no tileset holds.
    std::pair<const Tileset*, int> Resolve(std::uint32_t gid, const std::string& object) const {
        const Tileset* found = nullptr;
        for (const Tileset& t : tilesets_)
            if (t.firstGid <= gid) found = &t;
        const std::uint32_t local = found ? gid - found->firstGid : 0;
        if (!found || (found->count > 0 && local >= found->count))
            Fail(file_, object, "data", "tile " + std::to_string(gid) + " is in no tileset of the map");
        return {found, static_cast<int>(local)};
    }

    static TileInfo InfoOf(const Tileset& t, int local) {
        auto it = t.tiles.find(local);
        return it == t.tiles.end() ? TileInfo{} : it->second;
    }

    // Fills the id-to-name table before any object is built, so a reference works in either
    // direction. Groups nested too deep are passed over here because ReadLayers reports them.
    void CollectObjectNames(pugi::xml_node parent, int depth) {
        if (depth > kMaxGroupDepth) return;
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            const std::string_view kind = n.name();
            if (kind == "group") CollectObjectNames(n, depth + 1);
            if (kind != "objectgroup") continue;
            for (pugi::xml_node o : n.children("object")) {
                std::string name = o.attribute("name").as_string();
                // A nameless object is entered under its type, which is also its prefab's name.
                if (name.empty()) name = TypeOf(o);
                objectNames_[o.attribute("id").as_llong(-1)] = name;
            }
        }
    }

    // Tiled has written an object's type under either attribute name; a filled "type" wins.
    static std::string TypeOf(pugi::xml_node o) {
        std::string type = o.attribute("type").as_string();
        return type.empty() ? o.attribute("class").as_string() : type;
    }

    // Splits the comma-separated list, trims each name and skips empty ones: "Hacker,
    // Enemigos/Jefe," gives two instances. The nodes carry a prefab name and no position.
    void BuildCast() {
        const Property* cast = FindProperty(mapProps_, "cast");
        if (!cast) return;
        json nodes = json::array();
        std::size_t start = 0;
        const std::string& list = cast->value;
        while (start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            std::string name = list.substr(start, comma - start);
            // For a name of blanks alone the search gives npos and the erase empties it; the next
            // erase then starts at npos + 1, which wraps to 0, and is harmless.
            name.erase(0, name.find_first_not_of(" \t\r\n"));
            name.erase(name.find_last_not_of(" \t\r\n") + 1);
            if (!name.empty()) nodes.push_back(json{{"prefab", name}});
            start = comma + 1;
        }
        BuildNodes(std::move(nodes));
    }

    // The nodes move into a document of their own before building, because the builder takes each
    // node together with the document that owns it. docs_ holds that document until the reader is
    // gone, past the resolving of references.
    void BuildNodes(json nodes) {
        auto doc = std::make_shared<JsonDocument>();
        doc->file = file_;
        doc->root = std::move(nodes);
        docs_.push_back(doc);
        // There is no parent object, but templateParent is an empty path rather than nullopt, so
        // the nodes count as children of a template's root and not as the root itself.
        ObjectBuilder::Where where;
        where.templateParent = std::string();
        for (const json& node : doc->root)
            builder_.Build(doc, node, where);
    }

    // Goes depth first in document order, which also gives the tile layers their drawing order.
    // Other elements are passed over.
    void ReadLayers(pugi::xml_node parent, int depth) {
        if (depth > kMaxGroupDepth) Fail(file_, "", "group", "groups nested too deep");
        for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
            const std::string_view kind = n.name();
            if (kind == "layer")
                BuildTileLayer(n);
            else if (kind == "objectgroup")
                BuildObjectGroup(n);
            else if (kind == "group")
                ReadLayers(n, depth + 1);
        }
    }

    // Validates the layer and decodes its numbers, then sorts each cell into up to two uses: a
    // sprite to draw, and either a mark in the solid grid or a slope polygon. Colliders are added
    // first, sprites last, because the drawing part may be left out.
    void BuildTileLayer(pugi::xml_node layer) {
        const std::string layerName = layer.attribute("name").as_string();
        const std::string object = "Tilemap" + layerName;
        const int order = tileLayerIndex_++;
        const long long w = IntAttr(layer, "width", width_, file_, object);
        const long long h = IntAttr(layer, "height", height_, file_, object);
        // A fixed-size map's layers all have the map's size; anything else is a broken file
        // whose tiles would land in the wrong places.
        if (w != width_ || h != height_)
            Fail(file_, object, "width",
                 "a layer of " + std::to_string(w) + "x" + std::to_string(h) + " tiles in a map of " +
                     std::to_string(width_) + "x" + std::to_string(height_));
        // Added up before any cell is stored, so an oversized map is refused before memory is
        // reserved for the layer.
        layerCells_ += w * h;
        if (layerCells_ > kMaxLayerCells)
            Fail(file_, object, "data",
                 "the tile layers hold more than " + std::to_string(kMaxLayerCells) + " cells together");
        pugi::xml_node data = layer.child("data");
        const std::string encoding = data.attribute("encoding").as_string();
        if (!data || encoding != "csv")
            Fail(file_, object, "data", "only CSV tile data is read (encoding \"" + encoding + "\")");
        if (data.attribute("compression")) Fail(file_, object, "data", "compressed tile data is not read");

        std::vector<std::uint32_t> cells;
        cells.reserve(static_cast<std::size_t>(w * h));
        const std::string_view text = data.text().as_string();
        std::size_t i = 0;
        while (i < text.size()) {
            // Commas and blanks in any mix separate numbers, so a trailing comma is harmless. An
            // empty field adds no cell, and the count check after the loop catches the shortage.
            while (i < text.size() && (text[i] == ',' || std::isspace(static_cast<unsigned char>(text[i]))))
                ++i;
            if (i >= text.size()) break;
            std::size_t j = i;
            while (j < text.size() && text[j] != ',' && !std::isspace(static_cast<unsigned char>(text[j])))
                ++j;
            long long v = 0;
            // Flips sit in the top bits, so a valid number can go up to 0xffffffff and needs the
            // wider type.
            if (!ParseInt(text.substr(i, j - i), v) || v < 0 || v > 0xffffffffLL)
                Fail(file_, object, "data",
                     "expected tile numbers, got \"" +
                         std::string(text.substr(i, std::min<std::size_t>(j - i, 20))) + "\"");
            // Checked before each push, so overlong data stops at once instead of growing the
            // vector.
            if (static_cast<long long>(cells.size()) >= w * h)
                Fail(file_, object, "data", "more than the layer's " + std::to_string(w * h) + " tiles");
            cells.push_back(static_cast<std::uint32_t>(v));
            i = j;
        }
        if (static_cast<long long>(cells.size()) != w * h)
            Fail(file_, object, "data",
                 std::to_string(cells.size()) + " tiles for a layer of " + std::to_string(w * h));

        const Properties props = ReadProperties(layer);
        const bool collides = BoolProperty(props, "collision", true, file_, object);
        // Visibility affects drawing only: a hidden layer still collides unless its "collision"
        // property is false.
        const bool visible = IntAttr(layer, "visible", 1, file_, object) != 0;
        // Three top-level tile layers get -3, -2 and -1, the first in the file lying furthest
        // back.
        const long long sortingOrder = order - tileLayerCount_; // behind the level's own sprites
        const Property* sortingLayer = FindProperty(props, "sortingLayer");

        GameObject* g = ctx_.scene().CreateObject(object);
        ctx_.NoteCreated(*g);
        g->tag = "Suelo";
        if (groundLayer_ < 0) Fail(file_, object, "layer", "no layer \"CapaSuelo\" in the physics settings");
        g->layer = groundLayer_;

        json colliders = json::array();
        json sprites = json::array();                               // {cell, local id, flips} per drawn tile
        std::vector<int> solid(static_cast<std::size_t>(w * h), 0); // 0 none, 1 solid, 2 one-way
        const double cellW = tileW_ / ppu_, cellH = tileH_ / ppu_;
        // Rows count down while y goes up. With 20 rows of 16 pixels at 10 pixels per unit mapTop
        // is 32: row 0 spans 30.4 to 32 and row 19 spans 0 to 1.6.
        const double mapTop = static_cast<double>(height_) * tileH_ / ppu_;
        for (long long r = 0; r < h; ++r) {
            for (long long c = 0; c < w; ++c) {
                const std::uint32_t raw = cells[static_cast<std::size_t>(r * w + c)];
                const std::uint32_t gid = raw & kGidMask;
                if (gid == 0) continue;
                // Resolved before anything else is decided, so an unknown tile number is an error
                // even in a layer that neither draws nor collides.
                const auto [ts, local] = Resolve(gid, object);
                const TileInfo info = InfoOf(*ts, local);
                const bool fh = raw & kFlipH, fv = raw & kFlipV;
                // The order is row, column, tileset index, local id, horizontal flip, vertical
                // flip; the placement loop below reads the entries by position.
                if (visible && !ts->sheet.empty())
                    sprites.push_back({r, c, ts - tilesets_.data(), local, fh, fv});
                if (!collides || !info.solid) continue;
                // A flat tile fills its whole cell, so flips do not change its shape and it can
                // wait for merging.
                if (info.slope == 0) {
                    solid[static_cast<std::size_t>(r * w + c)] = info.oneWay ? 2 : 1;
                    continue;
                }
                // A slope: the polygon under its surface line (or over it, flipped upside down).
                const double x0 = c * cellW, x1 = x0 + cellW;
                const double yb = mapTop - (r + 1) * cellH, yt = yb + cellH;
                // A horizontal flip swaps the two edge heights: a slope rising from 0 to 1 then
                // falls from 1 to 0.
                double yl = fh ? info.yRight : info.yLeft, yr = fh ? info.yLeft : info.yRight;
                // PolygonCollider2D reads its points as a flat x, y list.
                json points = json::array();
                auto add = [&points](double x, double y) {
                    points.push_back(x);
                    points.push_back(y);
                };
                // An edge of height 0 adds no point, as it would repeat the corner already there.
                // A full "up" slope is thus the triangle bottom-left, bottom-right, top-right.
                if (!fv) {
                    add(x0, yb);
                    add(x1, yb);
                    if (yr > 0) add(x1, yb + yr * cellH);
                    if (yl > 0) add(x0, yb + yl * cellH);
                } else {
                    // Flipped vertically, the shape hangs from the cell's top edge and its heights
                    // are measured downwards.
                    add(x0, yt);
                    if (yl > 0) add(x0, yt - yl * cellH);
                    if (yr > 0) add(x1, yt - yr * cellH);
                    add(x1, yt);
                }
                // Six numbers are three points. A slope with both heights 0 leaves only two points
                // and gets no collider.
                if (points.size() >= 6)
                    colliders.push_back({{"type", "PolygonCollider2D"}, {"points", points}});
            }
        }
        // With the 1.6 unit cells and mapTop 32 from above, columns 2 to 5 and rows 18 to 20 give
        // a box of 4.8 by 3.2 with its centre at (5.6, 1.6).
        for (const CellRect& rect : MergeCells(solid, static_cast<int>(w), static_cast<int>(h))) {
            const double x0 = rect.c0 * cellW, x1 = rect.c1 * cellW;
            const double yTop = mapTop - rect.r0 * cellH, yBottom = mapTop - rect.r1 * cellH;
            json box = {{"type", "BoxCollider2D"},
                        {"size", {x1 - x0, yTop - yBottom}},
                        {"offset", {(x0 + x1) / 2, (yTop + yBottom) / 2}}};
            // One-way tiles are kept in boxes of their own (never stacked): jumped up through,
            // stood on.
            if (rect.oneWay) box["oneWay"] = true;
            colliders.push_back(std::move(box));
        }

        // The colliders are handed over as JSON entries together with the document that owns them,
        // as AddComponent expects.
        auto doc = std::make_shared<JsonDocument>();
        doc->file = file_;
        doc->root = json{{"colliders", std::move(colliders)}, {"sprites", json::array()}};
        for (const json& entry : doc->root["colliders"])
            builder_.AddComponent(doc, entry, *g, object, {}, {}, {}, 1);
        // Without a sprite component the layer keeps its colliders and is simply not drawn; the
        // log says so once per map, not once per layer.
        if (!spritesRegistered_) {
            if (!sprites.empty() && !warnedSprites_) {
                Log::Line(file_ + ": tiles are not drawn: no SpriteRenderer component is registered");
                warnedSprites_ = true;
            }
            return;
        }
        std::vector<TileChunkRenderer::Placement> placements;
        placements.reserve(sprites.size());
        for (const json& s : sprites) {
            const Tileset& ts = tilesets_[s[2].get<std::size_t>()];
            const long long r = s[0].get<long long>(), c = s[1].get<long long>();
            const std::string ref = ts.sheet + "#" + std::to_string(s[3].get<int>());
            SpriteRef sprite = Resources::LoadSprite(ref);
            // Sizes of 0 are refused here because the scale below divides by them.
            if (!sprite || sprite->w <= 0 || sprite->h <= 0)
                Fail(file_, object, "data",
                     "no sprite \"" + ref + "\" for the tile at column " + std::to_string(c) + ", row " +
                         std::to_string(r));
            // Tiles taller than the grid stand on the cell's bottom edge, as Tiled draws them.
            const double sw = ts.tileW / ppu_, sh = ts.tileH / ppu_;
            // The tile's own size sets the centre, not the cell's. A 16x32 tile on a 16 pixel grid
            // at 10 pixels per unit has its centre 1.6 above the cell's bottom and reaches one
            // cell higher. offsetY is subtracted because Tiled's y points down.
            const double cx = c * cellW + sw / 2 + ts.offsetX / ppu_;
            const double cy = mapTop - (r + 1) * cellH + sh / 2 - ts.offsetY / ppu_;
            // Read before the move below takes the sprite away.
            const Vector2 size = sprite->size();
            TileChunkRenderer::Placement p;
            p.sprite = std::move(sprite);
            p.column = static_cast<int>(c);
            p.row = static_cast<int>(r);
            p.position = {static_cast<float>(cx), static_cast<float>(cy)};
            // Stretches the sprite from its own size to the tile's. Rounding differences up to
            // 0.0001 are ignored, leaving the placement's default scale.
            const float scaleX = static_cast<float>(sw / size.x), scaleY = static_cast<float>(sh / size.y);
            if (std::fabs(scaleX - 1) > 1e-4f || std::fabs(scaleY - 1) > 1e-4f) p.scale = {scaleX, scaleY};
            p.flipX = s[4].get<bool>();
            p.flipY = s[5].get<bool>();
            placements.push_back(std::move(p));
        }
        for (GameObject* chunk : TileChunkRenderer::BuildLayer(*g, placements, static_cast<int>(sortingOrder),
                                                               sortingLayer ? sortingLayer->value : std::string()))
            ctx_.NoteCreated(*chunk);
    }

    // Greedy merge: runs of equal cells in each row, stacked while the run below matches.
    static std::vector<CellRect> MergeCells(const std::vector<int>& cells, int w, int h) {
        // Rows "111", "111", "011" give two boxes: three columns by two rows, and below it two
        // columns by one row. Fewer boxes mean fewer colliders on the layer's object.
        std::vector<CellRect> done;
        std::vector<CellRect> open; // rectangles ending at the previous row
        for (int r = 0; r < h; ++r) {
            std::vector<CellRect> next;
            for (int c = 0; c < w;) {
                const int kind = cells[static_cast<std::size_t>(r) * w + c];
                if (kind == 0) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < w && cells[static_cast<std::size_t>(r) * w + end] == kind)
                    ++end;
                CellRect run{c, end, r, r + 1, kind == 2};
                // Only a rectangle with the same columns and kind can grow. open holds nothing
                // older than the previous row, so a match always touches the run.
                auto it = std::find_if(open.begin(), open.end(), [&](const CellRect& o) {
                    return o.c0 == run.c0 && o.c1 == run.c1 && o.oneWay == run.oneWay;
                });
                // One-way platforms are never stacked: only their top is a surface.
                if (it != open.end() && !run.oneWay) {
                    // The run takes over the older top edge, and the old entry leaves open so that
                    // it is not also emitted as finished.
                    run.r0 = it->r0;
                    open.erase(it);
                }
                next.push_back(run);
                c = end;
            }
            // What is still in open was not continued by this row and is final.
            done.insert(done.end(), open.begin(), open.end());
            open.swap(next);
        }
        done.insert(done.end(), open.begin(), open.end());
        // Rectangles finish in an order that depends on their height; sorting by top row, then
        // left column, gives a fixed order. No two share both, since they do not overlap.
        std::sort(done.begin(), done.end(), [](const CellRect& a, const CellRect& b) {
            return a.r0 != b.r0 ? a.r0 < b.r0 : a.c0 < b.c0;
        });
        return done;
    }

    // Turns a property into the JSON value a field would have in a prefab file, chosen by its
    // declared type. A value that does not fit its type falls through to the error at the end.
    json PropertyValue(const Property& p, const std::string& object, const std::string& field) const {
        if (p.type == "bool") {
            if (p.value == "true") return true;
            if (p.value == "false") return false;
        } else if (p.type == "int") {
            long long v = 0;
            if (ParseInt(p.value, v)) return v;
        } else if (p.type == "float") {
            double v = 0;
            if (ParseDouble(p.value, v)) return v;
        } else if (p.type == "color") {
            json c;
            // Tiled writes an unset colour as an empty text; it becomes null, as does an unset
            // object reference below.
            if (p.value.empty()) return nullptr;
            if (TiledColor(p.value, c)) return c;
        } else if (p.type == "object") {
            long long id = 0;
            if (p.value.empty() || p.value == "0") return nullptr;
            if (ParseInt(p.value, id)) {
                auto it = objectNames_.find(id);
                // The reference is passed on as the target's name, not its id.
                if (it != objectNames_.end()) return it->second;
                Fail(file_, object, field, "no object with id " + p.value + " in the map");
            }
        } else if (p.type == "string" || p.type == "file") {
            // Lists and vectors have no property type of their own: "[1, 2]" is read as one.
            if (!p.value.empty() && p.value.front() == '[') {
                // Measured on the text, before a tree of that depth is built.
                if (JsonNesting(p.value) > kMaxJsonNesting)
                    Fail(file_, object, field,
                         "lists nested deeper than " + std::to_string(kMaxJsonNesting) + " levels");
                // Parsing without exceptions lets text that merely starts with a bracket, such as
                // "[Jefe] listo", remain a plain string.
                json parsed = json::parse(p.value, nullptr, false);
                if (!parsed.is_discarded()) return parsed;
            }
            return p.value;
        } else {
            Fail(file_, object, field, "properties of type \"" + p.type + "\" are not read");
        }
        Fail(file_, object, field, "\"" + p.value + "\" is not a valid " + p.type);
    }

    // Converts every typed object of the group into a prefab instance node, then builds them
    // together. An error in a later object therefore stops the group before any of it is built.
    void BuildObjectGroup(pugi::xml_node group) {
        json nodes = json::array();
        const double mapHeight = static_cast<double>(height_) * tileH_;
        for (pugi::xml_node o : group.children("object")) {
            // A template would hide the type and properties in another file; refuse it
            // rather than place the object without them.
            if (o.attribute("template"))
                Fail(file_, o.attribute("name").as_string("object"), "template", "object templates are not read");
            const std::string type = TypeOf(o);
            // An object without a type names no prefab and places nothing.
            if (type.empty()) continue;
            const std::string name = o.attribute("name").as_string();
            // Only for error messages: a nameless object reads as its type and id, such as
            // "Hacker#12".
            const std::string object = name.empty() ? type + "#" + o.attribute("id").as_string() : name;
            double x = NumberAttr(o, "x", 0, file_, object), y = NumberAttr(o, "y", 0, file_, object);
            const double w = NumberAttr(o, "width", 0, file_, object),
                         h = NumberAttr(o, "height", 0, file_, object);
            const double rot = NumberAttr(o, "rotation", 0, file_, object);
            // Only the flips, and whether there is a tile at all, are used; the prefab comes from
            // the type, so the tile number is not looked up.
            const long long rawGid = IntAttr(o, "gid", 0, file_, object);
            if (rawGid < 0 || rawGid > 0xffffffffLL) Fail(file_, object, "gid", "out of range");
            const auto gid = static_cast<std::uint32_t>(rawGid);
            // The prefab stands at the centre of a drawn rectangle or tile, or on a point. Tiled
            // turns objects clockwise about their origin: top-left, or bottom-left for tiles.
            if (!o.child("point") && !o.child("polygon") && !o.child("polyline") && (w > 0 || h > 0)) {
                // The offset from origin to centre has to turn with the object. A 20x10 rectangle
                // at (100, 50) turned by 90 degrees has offset (10, 5), which becomes (-5, 10), so
                // its centre is (95, 60).
                const double ox = w / 2, oy = gid ? -h / 2 : h / 2;
                const double a = rot * kDeg2Rad;
                x += ox * std::cos(a) - oy * std::sin(a);
                y += ox * std::sin(a) + oy * std::cos(a);
            }
            // Measured from the map's bottom edge: (95, 60) in a map 320 pixels high at 10 pixels
            // per unit stands at (9.5, 26).
            json node = {{"prefab", type}, {"position", {x / ppu_, (mapHeight - y) / ppu_}}};
            if (!name.empty()) node["name"] = name;
            const bool flipX = gid & kFlipH, flipY = gid & kFlipV;
            // Tiled's angles run clockwise, so the sign changes. A flip is a half turn about the
            // other axis: horizontal about y, vertical about x. An untouched object gets no
            // rotation field at all.
            if (rot != 0 || flipX || flipY)
                node["rotation"] = {flipY ? 180.0 : 0.0, flipX ? 180.0 : 0.0, -rot};
            if (IntAttr(o, "visible", 1, file_, object) == 0) node["active"] = false;

            json own = json::object();
            for (const auto& [key, prop] : ReadProperties(o)) {
                const json value = PropertyValue(prop, object, key);
                // The first dot splits component from field: "Salud.maximo" sets field "maximo" of
                // "Salud". A key without a dot is filed under "*".
                const auto dot = key.find('.');
                if (dot == std::string::npos)
                    own["*"][key] = value;
                else
                    own[key.substr(0, dot)][key.substr(dot + 1)] = value;
            }
            if (!own.empty()) node["overrides"] = json{{".", std::move(own)}};
            nodes.push_back(std::move(node));
        }
        BuildNodes(std::move(nodes));
    }

    std::string file_;
    // Declared before builder_, which keeps a reference to it, so that it is constructed first and
    // destroyed last.
    BuildContext ctx_;
    ObjectBuilder builder_;
    pugi::xml_document xml_;
    std::vector<std::unique_ptr<pugi::xml_document>> externals_;
    // A handle into xml_, valid only while that document lives.
    pugi::xml_node map_;
    Properties mapProps_;
    long long width_ = 0, height_ = 0, tileW_ = 0, tileH_ = 0;
    double ppu_ = 10;
    std::vector<Tileset> tilesets_;
    std::map<long long, std::string> objectNames_;
    std::vector<std::shared_ptr<JsonDocument>> docs_;
    int groundLayer_ = -1;
    int tileLayerCount_ = 0, tileLayerIndex_ = 0;
    // Cells of the tile layers read so far, checked against kMaxLayerCells.
    long long layerCells_ = 0;
    bool spritesRegistered_ = false, warnedSprites_ = false;
};

} // namespace

// The reader lives for this call only: its XML and tilesets go when it ends, while the objects it
// built stay in the scene.
void LoadTmxMap(const std::string& path, Scene& scene) {
    TmxReader(path, scene).Load();
}

} // namespace lb
