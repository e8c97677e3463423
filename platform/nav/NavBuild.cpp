// The Recast pipeline: rasterise the geometry per tile, filter what an agent cannot stand on, build
// regions (watershed), contours, polygons and the detail mesh, and pack a Detour tile.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unordered_map>

#include "NavInternal.h"

namespace nav {

namespace {

// Set on each walkable polygon in BuildTile. A Detour query filter skips a polygon that shares no
// bit with its include flags, so a polygon left at 0 is never walked on.
constexpr unsigned short kWalkFlag = 1;

// This and the next four wrappers own one Recast object each and free it on scope exit, so each
// early return in BuildTile releases what was built so far. They must not be copied: both copies
// would free the same pointer.
struct Heightfield {
    rcHeightfield* p = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(p); }
};
struct Compact {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~Compact() { rcFreeCompactHeightfield(p); }
};
struct Contours {
    rcContourSet* p = rcAllocContourSet();
    ~Contours() { rcFreeContourSet(p); }
};
struct PolyMesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(p); }
};
struct Detail {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~Detail() { rcFreePolyMeshDetail(p); }
};

// A tile's polygons and detail mesh as Recast made them.
struct TileMesh {
    // Holds plain copies of the arrays, so it outlives the Recast objects and can be packed again
    // for other tiles. `verts` are in cells relative to `bmin`, while `dverts` are world
    // positions.
    std::vector<unsigned short> verts, polys, flags;
    std::vector<unsigned char> areas, dtris;
    std::vector<unsigned int> dmeshes;
    std::vector<float> dverts;
    int nverts = 0, npolys = 0, nvp = 0;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    // Cleared only once BuildTile has filled everything, so a tile that failed or has nothing to
    // walk on is never copied.
    bool empty = true;
};

// The input shared by all worker threads, read only while they run. It holds pointers to locals
// and arguments of BuildTiles, so it must not outlive that call.
struct Job {
    const NavBuildSettings* s;
    const NavGeometry* g;
    const std::vector<unsigned char>* areas;
    rcConfig base;
    const float* bmin;
    const float* bmax;
    float tileWorld;
    bool single;
};

// The tile's own box, grown by the border so regions and erosion match across tile edges.
rcConfig TileConfig(const Job& job, int tx, int ty) {
    rcConfig cfg = job.base;
    if (job.single) {
        rcVcopy(cfg.bmin, job.bmin);
        rcVcopy(cfg.bmax, job.bmax);
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        cfg.borderSize = 0;
        return cfg;
    }
    // The border has to exceed the erosion radius, or the cut at the tile's rim would be eroded
    // like a wall. With a radius of 2 cells and 64-cell tiles the border is 5 and the grid is 74
    // cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // With 0.3 cells, a border of 5 and `tileWorld` 19.2, tile 1 starts at 19.2 - 1.5 = 17.7 and
    // ends at 38.4 + 1.5 = 39.9 from the origin. The vertical range is the whole mesh's, so
    // heights fall on the same steps in every tile.
    cfg.bmin[0] = job.bmin[0] + tx * job.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = job.bmin[1];
    cfg.bmin[2] = job.bmin[2] + ty * job.tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = job.bmin[0] + (tx + 1) * job.tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = job.bmax[1];
    cfg.bmax[2] = job.bmin[2] + (ty + 1) * job.tileWorld + cfg.borderSize * cfg.cs;
    return cfg;
}

// A tile whose grown area holds nothing but whole horizontal layers (a flat floor over the
// underside of its slab, say) rasterises to the same heightfield as any other tile with the same
// layers, so it builds to the same polygons, moved. Returns a key naming the layers, or "" when
// the tile is not like that.
std::string FlatKey(const Job& job, const rcConfig& cfg) {
    // Works in three passes: group the triangles by height and walkability, refuse unsuitable
    // stacks, then prove that each layer fills the tile. An empty result is no error; the tile is
    // just built in full.
    const NavGeometry& g = *job.g;
    const float x0 = cfg.bmin[0], x1 = cfg.bmax[0], z0 = cfg.bmin[2], z1 = cfg.bmax[2];
    struct Layer {
        float y;
        bool walkable;
        std::vector<int> tris;
    };
    std::vector<Layer> layers;
    const int nt = g.triangleCount();
    auto V = [&](int t, int k) {
        return &g.vertices[static_cast<std::size_t>(
                               g.triangles[static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k)]) *
                           3];
    };
    for (int t = 0; t < nt; ++t) {
        const float *a = V(t, 0), *b = V(t, 1), *c = V(t, 2);
        float mnx = std::min({a[0], b[0], c[0]}), mxx = std::max({a[0], b[0], c[0]});
        float mnz = std::min({a[2], b[2], c[2]}), mxz = std::max({a[2], b[2], c[2]});
        // Compares bounding boxes only, so a slanted triangle that merely comes near can still
        // count. That errs towards a full build, never towards a wrong copy.
        if (mxx <= x0 || mnx >= x1 || mxz <= z0 || mnz >= z1) continue;
        // One triangle that is not exactly level, be it a ramp or a wall, rules the tile out.
        if (a[1] != b[1] || a[1] != c[1]) return {};
        bool walkable = (*job.areas)[static_cast<std::size_t>(t)] == RC_WALKABLE_AREA;
        auto it = std::find_if(layers.begin(), layers.end(),
                               [&](const Layer& l) { return l.y == a[1] && l.walkable == walkable; });
        if (it == layers.end()) {
            layers.push_back({a[1], walkable, {}});
            it = layers.end() - 1;
        }
        it->tris.push_back(t);
    }
    // One floor, and nothing above it.
    int floors = 0;
    float floorY = 0;
    for (const Layer& l : layers)
        if (l.walkable) {
            ++floors;
            floorY = l.y;
        }
    if (floors != 1) return {};
    for (const Layer& l : layers)
        if (!l.walkable && l.y >= floorY) return {};
    // Every layer covers every cell of the grown tile (tested at the cell centres, as Recast samples).
    for (const Layer& l : layers) {
        for (int cz = 0; cz < cfg.height; ++cz) {
            float pz = z0 + (cz + 0.5f) * cfg.cs;
            for (int cx = 0; cx < cfg.width; ++cx) {
                float px = x0 + (cx + 0.5f) * cfg.cs;
                bool in = false;
                for (int t : l.tris) {
                    const float *a = V(t, 0), *b = V(t, 1), *c = V(t, 2);
                    // Each value tells on which side of one edge the cell centre lies. Mixed signs
                    // mean outside; a zero counts as inside, and either winding is accepted, so
                    // undersides pass too.
                    float d1 = (px - b[0]) * (a[2] - b[2]) - (a[0] - b[0]) * (pz - b[2]);
                    float d2 = (px - c[0]) * (b[2] - c[2]) - (b[0] - c[0]) * (pz - c[2]);
                    float d3 = (px - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (pz - a[2]);
                    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
                    if (!(neg && pos)) {
                        in = true;
                        break;
                    }
                }
                if (!in) return {};
            }
        }
    }
    // Sorted by height so the key does not depend on the order of the triangles in the geometry.
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.y < b.y; });
    std::string key;
    char buf[48];
    for (const Layer& l : layers) {
        // `%a` prints the exact bits, so heights that differ in the last place never share a key.
        // Layers at -0.5 (not walkable) and 0 (walkable) give a text like "-0x1p-1s0x0p+0w".
        std::snprintf(buf, sizeof buf, "%a%c", static_cast<double>(l.y), l.walkable ? 'w' : 's');
        key += buf;
    }
    return key;
}

// Runs fn(k) for k in [0, n) on up to `threads` threads.
template <class F>
void ParallelFor(std::size_t n, int threads, F&& fn) {
    // Runs on the calling thread when extra threads would gain nothing.
    if (threads <= 1 || n <= 1) {
        for (std::size_t k = 0; k < n; ++k) fn(k);
        return;
    }
    // Each thread takes the next index from this counter, so slow tiles do not hold up the rest
    // and no index is handed out twice. `fn` may write only to what belongs to its own index, and
    // must not throw, since an exception leaving a thread ends the program.
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(std::max(threads, 0)));
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&] {
            for (std::size_t k = next++; k < n; k = next++) fn(k);
        });
    // Waits for all threads, so the next phase sees finished results and the captured references
    // stay valid.
    for (auto& t : pool) t.join();
}

// Packs a tile's polygons into Detour data. For a copy of an identical tile, `at` is the copy's own
// box, worked out as Recast works out a tile's box so the copy's vertices land where Recast's would.
void Pack(const Job& job, const TileMesh& m, int tx, int ty, const TileMesh* at, TileData& out) {
    const NavBuildSettings& s = *job.s;
    const float* bmin = at ? at->bmin : m.bmin;
    const float* bmax = at ? at->bmax : m.bmax;
    std::vector<float> dverts = m.dverts;
    if (at)
        for (std::size_t i = 0; i + 2 < dverts.size(); i += 3) {
            // Only the detail vertices need moving, as the polygon vertices are relative to the
            // box. A vertex at 20.2 in a tile starting at 19.2 lands at 39.4 in one starting at
            // 38.4. Heights stay, since equal keys mean equal heights.
            dverts[i] = (dverts[i] - m.bmin[0]) + bmin[0];
            dverts[i + 2] = (dverts[i + 2] - m.bmin[2]) + bmin[2];
        }
    // Zeroed first, so the fields not set below, such as the off-mesh connections, mean "none".
    dtNavMeshCreateParams p{};
    p.verts = m.verts.data();
    p.vertCount = m.nverts;
    p.polys = m.polys.data();
    p.polyAreas = m.areas.data();
    p.polyFlags = m.flags.data();
    p.polyCount = m.npolys;
    p.nvp = m.nvp;
    p.detailMeshes = m.dmeshes.data();
    p.detailVerts = dverts.data();
    p.detailVertsCount = static_cast<int>(dverts.size() / 3);
    p.detailTris = m.dtris.data();
    p.detailTriCount = static_cast<int>(m.dtris.size() / 4);
    // Detour wants these three in world units, unlike the cell counts in rcConfig.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, bmin);
    rcVcopy(p.bmax, bmax);
    p.cs = job.base.cs;
    p.ch = job.base.ch;
    p.buildBvTree = true;
    // Detour copies the arrays into one block of its own, so `dverts` and `m` may go afterwards.
    // The block belongs to `out` and has to be released with dtFree or handed over to a mesh.
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        out.error = "packing the navigation tile failed";
        return;
    }
    out.polys = m.npolys;
}

// Ends in one of three ways: `out.error` set, no error and no data (nothing to walk on), or packed
// data. `keep`, when given, receives the unpacked mesh for later copies.
void BuildTile(const Job& job, TileData& out, TileMesh* keep) {
    rcContext ctx(false);
    rcConfig cfg = TileConfig(job, out.tx, out.ty);
    Heightfield hf;
    if (!rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.error = "out of memory for the heightfield";
        return;
    }
    const NavGeometry& g = *job.g;
    int nv = static_cast<int>(g.vertices.size() / 3);
    int nt = g.triangleCount();
    // Every tile is given all the triangles; Recast drops those outside the heightfield's box.
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nv, g.triangles.data(), job.areas->data(), nt, *hf.p,
                              cfg.walkableClimb)) {
        out.error = "rasterising failed";
        return;
    }
    // The order matters: this filter makes low obstacles such as kerbs walkable again, which would
    // undo the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);
    Compact chf;
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p)) {
        out.error = "compacting the heightfield failed";
        return;
    }
    if (chf.p->spanCount == 0) return;  // nothing walkable in this tile
    // Shrinks the floor by the agent's radius, so a path can treat the agent as a point. It has to
    // come before the regions, which are drawn on what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) {
        out.error = "eroding by the agent radius failed";
        return;
    }
    // The watershed grows regions from the distance field, so that must exist first. The border
    // cells get regions of their own that yield no polygons.
    if (!rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        out.error = "building regions failed";
        return;
    }
    Contours cset;
    if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) {
        out.error = "building contours failed";
        return;
    }
    if (cset.p->nconts == 0) return;
    PolyMesh pm;
    if (!rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pm.p)) {
        out.error = "building polygons failed";
        return;
    }
    Detail dm;
    if (!rcBuildPolyMeshDetail(&ctx, *pm.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dm.p)) {
        out.error = "building the detail mesh failed";
        return;
    }
    if (pm.p->npolys == 0) return;
    for (int i = 0; i < pm.p->npolys; ++i) {
        if (pm.p->areas[i] == RC_WALKABLE_AREA) pm.p->flags[i] = kWalkFlag;
    }
    // Vertex indices are 16 bits wide and 0xffff marks an unused one. Checked here so the message
    // can say what to do about it.
    if (pm.p->nverts >= 0xffff) {
        out.error = "a tile has too many vertices; use smaller tiles";
        return;
    }
    TileMesh m;
    const rcPolyMesh& P = *pm.p;
    const rcPolyMeshDetail& D = *dm.p;
    m.nverts = P.nverts;
    m.npolys = P.npolys;
    m.nvp = P.nvp;
    m.verts.assign(P.verts, P.verts + static_cast<std::ptrdiff_t>(P.nverts) * 3);
    // Each polygon takes `nvp` vertex indices followed by `nvp` neighbour entries, hence the
    // factor 2.
    m.polys.assign(P.polys, P.polys + static_cast<std::ptrdiff_t>(P.npolys) * P.nvp * 2);
    m.flags.assign(P.flags, P.flags + P.npolys);
    m.areas.assign(P.areas, P.areas + P.npolys);
    m.dmeshes.assign(D.meshes, D.meshes + static_cast<std::ptrdiff_t>(D.nmeshes) * 4);
    m.dverts.assign(D.verts, D.verts + static_cast<std::ptrdiff_t>(D.nverts) * 3);
    m.dtris.assign(D.tris, D.tris + static_cast<std::ptrdiff_t>(D.ntris) * 4);
    rcVcopy(m.bmin, P.bmin);
    rcVcopy(m.bmax, P.bmax);
    m.empty = false;
    // Packs before the move below, which empties `m`.
    Pack(job, m, out.tx, out.ty, nullptr, out);
    if (keep) *keep = std::move(m);
}

}  // namespace

// Runs in phases: settings to cells, walkable flags, flat keys, full builds, then copies. On
// success `tiles` holds the grid row by row, some entries possibly without data, and the caller
// owns the data blocks. On failure it is empty and `error` names the first failing tile.
bool BuildTiles(const NavBuildSettings& s, const NavGeometry& g, const float* bmin, const float* bmax, int tileCells,
                std::vector<TileData>& tiles, std::string& error) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent: height and radius up, climb down. With 0.2 high cells, a height
    // of 1.7 becomes 9 cells and a climb of 0.5 becomes 2; with 0.3 wide cells, a radius of 0.5
    // becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The setting is the side of a square in cells and Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    // Given in cells and turned into world units; below 0.9 cells, sampling is switched off.
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : cfg.cs * s.detailSampleDist;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.tileSize = tileCells;

    // Walkable flags once for all tiles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(g.triangleCount()), 0);
    {
        rcContext ctx(false);
        // Raises only triangles that face up and are no steeper than the slope limit; the rest
        // keep 0, which Recast reads as not walkable. A slab's underside therefore stays 0, as
        // FlatKey expects.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(),
                                static_cast<int>(g.vertices.size() / 3), g.triangles.data(), g.triangleCount(),
                                areas.data());
    }

    Job job{&s, &g, &areas, cfg, bmin, bmax, 0, tileCells <= 0};
    int tw = 1, th = 1;
    if (!job.single) {
        int gw, gh;
        rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
        // Rounds up so a partly filled last tile is kept: 100 cells in 64-cell tiles give (100 +
        // 63) / 64 = 2.
        tw = (gw + tileCells - 1) / tileCells;
        th = (gh + tileCells - 1) / tileCells;
        job.tileWorld = tileCells * cfg.cs;
    }
    tiles.assign(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th), TileData{});
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)].tx = x;
            tiles[static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)].ty = y;
        }
    // hardware_concurrency may return 0 when it cannot tell, so the clamp ensures at least one
    // thread.
    int threads = s.threads > 0 ? std::min(s.threads, 16)
                                : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    if (job.single) threads = 1;
    const std::size_t n = tiles.size();
    // Flat tiles: the first of each kind is built, the others are copies of it, moved.
    std::vector<std::string> keys(n);
    if (!job.single && s.reuseFlatTiles)
        ParallelFor(n, threads,
                    [&](std::size_t k) { keys[k] = FlatKey(job, TileConfig(job, tiles[k].tx, tiles[k].ty)); });
    std::unordered_map<std::string, std::size_t> firstOfKind;
    // The value `n`, which is no tile's index, means "not a copy".
    std::vector<std::size_t> copyOf(n, n);
    std::vector<std::size_t> build;
    for (std::size_t k = 0; k < n; ++k) {
        if (keys[k].empty()) {
            build.push_back(k);
            continue;
        }
        // The lowest index of a kind becomes its source. If tiles 0 and 2 share a key and tile 1
        // has none, `build` is {0, 1} and `copyOf[2]` is 0.
        auto [it, fresh] = firstOfKind.emplace(keys[k], k);
        if (fresh)
            build.push_back(k);
        else
            copyOf[k] = it->second;
    }
    // Sized up front so the threads can fill separate entries without the vector moving.
    std::vector<TileMesh> kept(n);
    ParallelFor(build.size(), threads, [&](std::size_t i) {
        std::size_t k = build[i];
        BuildTile(job, tiles[k], keys[k].empty() ? nullptr : &kept[k]);
    });
    // Must follow the full builds, as it reads their kept meshes; several copies may read the same
    // one at once.
    ParallelFor(n, threads, [&](std::size_t k) {
        std::size_t from = copyOf[k];
        // When the source failed or came out empty, its copies stay without data; a failure is
        // still reported through the source.
        if (from == n || kept[from].empty) return;
        // The box Recast gives a tile: the grown box, less the border (as its contours do).
        rcConfig cfg = TileConfig(job, tiles[k].tx, tiles[k].ty);
        const float pad = cfg.borderSize * cfg.cs;
        TileMesh box;
        // Takes the heights from the source tile; only x and z are replaced below.
        rcVcopy(box.bmin, kept[from].bmin);
        rcVcopy(box.bmax, kept[from].bmax);
        box.bmin[0] = cfg.bmin[0] + pad;
        box.bmin[2] = cfg.bmin[2] + pad;
        box.bmax[0] = cfg.bmax[0] - pad;
        box.bmax[2] = cfg.bmax[2] - pad;
        Pack(job, kept[from], tiles[k].tx, tiles[k].ty, &box, tiles[k]);
    });
    for (auto& t : tiles)
        if (!t.error.empty()) {
            error = "tile " + std::to_string(t.tx) + "," + std::to_string(t.ty) + ": " + t.error;
            // The tiles hold raw pointers, so the blocks must be freed before the vector is
            // cleared. dtFree accepts null, which covers tiles without data.
            for (auto& u : tiles) dtFree(u.data);
            tiles.clear();
            return false;
        }
    return true;
}

}  // namespace nav
