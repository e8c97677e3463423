// The Recast pipeline: rasterise the geometry per tile, filter what an agent cannot stand on, build
// regions (watershed), contours, polygons and the detail mesh, and pack a Detour tile.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "NavInternal.h"

namespace nav {

namespace {

constexpr unsigned short kWalkFlag = 1;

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

void BuildTile(const Job& job, TileData& out) {
    rcContext ctx(false);
    const NavBuildSettings& s = *job.s;
    rcConfig cfg = job.base;
    // The tile's own box, grown by the border so regions and erosion match across tile edges.
    if (job.single) {
        rcVcopy(cfg.bmin, job.bmin);
        rcVcopy(cfg.bmax, job.bmax);
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        cfg.borderSize = 0;
    } else {
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        cfg.bmin[0] = job.bmin[0] + out.tx * job.tileWorld - cfg.borderSize * cfg.cs;
        cfg.bmin[1] = job.bmin[1];
        cfg.bmin[2] = job.bmin[2] + out.ty * job.tileWorld - cfg.borderSize * cfg.cs;
        cfg.bmax[0] = job.bmin[0] + (out.tx + 1) * job.tileWorld + cfg.borderSize * cfg.cs;
        cfg.bmax[1] = job.bmax[1];
        cfg.bmax[2] = job.bmin[2] + (out.ty + 1) * job.tileWorld + cfg.borderSize * cfg.cs;
    }
    Heightfield hf;
    if (!rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.error = "out of memory for the heightfield";
        return;
    }
    const NavGeometry& g = *job.g;
    int nv = static_cast<int>(g.vertices.size() / 3);
    int nt = g.triangleCount();
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), nv, g.triangles.data(), job.areas->data(), nt, *hf.p,
                              cfg.walkableClimb)) {
        out.error = "rasterising failed";
        return;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);
    Compact chf;
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p)) {
        out.error = "compacting the heightfield failed";
        return;
    }
    if (chf.p->spanCount == 0) return;  // nothing walkable in this tile
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) {
        out.error = "eroding by the agent radius failed";
        return;
    }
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
    dtNavMeshCreateParams p{};
    p.verts = pm.p->verts;
    p.vertCount = pm.p->nverts;
    p.polys = pm.p->polys;
    p.polyAreas = pm.p->areas;
    p.polyFlags = pm.p->flags;
    p.polyCount = pm.p->npolys;
    p.nvp = pm.p->nvp;
    p.detailMeshes = dm.p->meshes;
    p.detailVerts = dm.p->verts;
    p.detailVertsCount = dm.p->nverts;
    p.detailTris = dm.p->tris;
    p.detailTriCount = dm.p->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = out.tx;
    p.tileY = out.ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pm.p->bmin);
    rcVcopy(p.bmax, pm.p->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    if (pm.p->nverts >= 0xffff) {
        out.error = "a tile has too many vertices; use smaller tiles";
        return;
    }
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        out.error = "packing the navigation tile failed";
        return;
    }
    out.polys = pm.p->npolys;
}

}  // namespace

bool BuildTiles(const NavBuildSettings& s, const NavGeometry& g, const float* bmin, const float* bmax, int tileCells,
                std::vector<TileData>& tiles, std::string& error) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : cfg.cs * s.detailSampleDist;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.tileSize = tileCells;

    // Walkable flags once for all tiles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(g.triangleCount()), 0);
    {
        rcContext ctx(false);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(),
                                static_cast<int>(g.vertices.size() / 3), g.triangles.data(), g.triangleCount(),
                                areas.data());
    }

    Job job{&s, &g, &areas, cfg, bmin, bmax, 0, tileCells <= 0};
    int tw = 1, th = 1;
    if (!job.single) {
        int gw, gh;
        rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
        tw = (gw + tileCells - 1) / tileCells;
        th = (gh + tileCells - 1) / tileCells;
        job.tileWorld = tileCells * cfg.cs;
    }
    tiles.assign(static_cast<std::size_t>(tw * th), TileData{});
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            tiles[static_cast<std::size_t>(y * tw + x)].tx = x;
            tiles[static_cast<std::size_t>(y * tw + x)].ty = y;
        }
    int threads = s.threads > 0 ? std::min(s.threads, 16)
                                : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    if (job.single || threads == 1 || tiles.size() == 1) {
        for (auto& t : tiles) BuildTile(job, t);
    } else {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&] {
                for (std::size_t k = next++; k < tiles.size(); k = next++) BuildTile(job, tiles[k]);
            });
        for (auto& t : pool) t.join();
    }
    for (auto& t : tiles)
        if (!t.error.empty()) {
            error = "tile " + std::to_string(t.tx) + "," + std::to_string(t.ty) + ": " + t.error;
            for (auto& u : tiles) dtFree(u.data);
            tiles.clear();
            return false;
        }
    return true;
}

}  // namespace nav
