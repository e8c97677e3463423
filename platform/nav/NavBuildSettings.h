#pragma once
// Settings of a navigation mesh build. A scene file sets them under "settings": { "navigation": {
// "agentRadius": 0.4, ... } } with these names; a missing key keeps its default, a value of the
// wrong type or out of range is reported and keeps its default.
#include <string>

#include "platform/engine/Engine.h"

namespace nav {

struct NavBuildSettings {
    float agentRadius = 0.5f;     // metres
    float agentHeight = 2.0f;     // metres
    float agentMaxClimb = 0.4f;   // metres: highest step an agent walks up
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // metres, horizontal voxel size
    float cellHeight = 0.2f;      // metres, vertical voxel size
    int regionMinSize = 8;        // cells (side of the smallest region kept)
    int regionMergeSize = 20;     // cells
    float edgeMaxLen = 12.0f;     // metres
    float edgeMaxError = 1.3f;    // cells
    int vertsPerPoly = 6;
    float detailSampleDist = 6.0f;      // cells
    float detailSampleMaxError = 1.0f;  // cells
    // Side of a tile in cells; tiles are built in parallel. 0 builds one tile (areas wider than
    // 2000 cells are tiled anyway).
    int tileSize = 64;
    // Worker threads for a tiled build: 1 = on the calling thread, 0 = one per core (at most 8).
    int threads = 0;
    // Tiles of nothing but flat floor are built once per kind and copied (the same result, faster).
    bool reuseFlatTiles = true;

    // Reads the "navigation" object of scene settings; problems go to `errors` (one line each).
    static NavBuildSettings FromJson(const engine::json& j, std::string& errors);
};

}  // namespace nav
