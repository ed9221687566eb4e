#pragma once
// Levels drawn in Tiled (.tmx, orthogonal, CSV tile layers).
//
// Tile layers become the level geometry: one object per layer, "Tilemap<LayerName>", on the
// layer "CapaSuelo" and tagged "Suelo". Solid tiles are merged into as few boxes as possible
// (BoxCollider2D); tiles with the property "slope" ("up"/"down", with "yLeft"/"yRight" the
// surface heights at the tile's edges, 0..1 of its height) become sloped polygons; tiles with
// "solid" = false only draw; one-way platform tiles ("oneWay") are kept in boxes of their
// own, one-way colliders (Collider2D::oneWay: jumped up through, stood on). The drawn tiles, cut from the tileset's sheet, are grouped into children
// "Chunk_<x>_<y>" of 16x16 cells, each one TileChunkRenderer. A layer property
// "collision" = false makes a decoration layer; a hidden layer collides but draws nothing.
//
// Object layers place prefabs: an object's type (or class) names the prefab; its name,
// position (Tiled pixels / the map property "pixelsPerUnit", y up), rotation, flips and
// custom properties ("Component.field", or "field" for every component of the prefab's
// root) override the prefab's values. Objects without a type are designer notes and are
// skipped. The map property "cast" lists prefabs every such level has (comma separated).
#include <string>

namespace lb {

class Scene;

// Fills `scene` (inside its build batch); throws ContentError naming file, object and field.
void LoadTmxMap(const std::string& path, Scene& scene);

} // namespace lb
