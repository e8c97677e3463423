/*
 * Collects level geometry, builds a Detour mesh from it and moves the registered agents over that
 * mesh each frame. A build runs from colliders and extra sources through NavGeometry and
 * BuildTiles into the mesh, then Ready creates the query and crowd and puts the agents back.
 * UpdateAgents first passes changes made by code to the crowd, then steps it, then copies
 * positions and corners back to agents and transforms. The crowd and query point into the mesh, so
 * they are rebuilt with it, and crowd indices are void once the crowd is replaced. Long paths are
 * handed to the crowd one corner at a time.
 */
#include "NavWorld.h"

#include <DetourCommon.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "NavInternal.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"

namespace nav {

using engine::Quat;
using engine::Vec3;

// ---- geometry ----

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
    // Each triangle brings its own three vertices, with no sharing. The order is kept, so a floor
    // needs its corners counter-clockwise seen from above for its normal to point up.
    int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

// `h` holds half sizes, measured from the centre and turned by `rotation`.
void NavGeometry::AddBox(Vec3 center, Vec3 h, Quat rotation) {
    int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the sign on each axis: bit 0 for x, bit 1 for y, bit 2 for z.
        // Corner 6 (binary 110) is therefore at -x, +y, +z, and the face table relies on this
        // numbering.
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vec3 p = center + rotation * local;
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
    }
    // Faces wound so their normals point out (counter-clockwise seen from outside, y up).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                     {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (auto& f : faces) triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
}

void NavGeometry::Append(const NavGeometry& o) {
    int base = static_cast<int>(vertices.size() / 3);
    vertices.insert(vertices.end(), o.vertices.begin(), o.vertices.end());
    // Indices shift by the number of vertices already present: with 8 there before, index 2 of `o`
    // becomes 10.
    for (int i : o.triangles) triangles.push_back(base + i);
}

// ---- settings ----

NavBuildSettings NavBuildSettings::FromJson(const engine::json& j, std::string& errors) {
    NavBuildSettings s;
    if (j.is_null()) return s;
    if (!j.is_object()) {
        errors += "navigation settings are not an object\n";
        return s;
    }
    auto num = [&](const char* key, float& v, float lo, float hi) {
        if (!j.contains(key)) return;
        const auto& x = j[key];
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // rejected as well. An agentRadius of -1 adds an error line and leaves 0.5 in place.
        if (!x.is_number() || !(x.get<double>() >= lo && x.get<double>() <= hi)) {
            errors += std::string("navigation setting \"") + key + "\" must be a number from " + std::to_string(lo) +
                      " to " + std::to_string(hi) + ", got " + x.dump() + "\n";
            return;
        }
        v = static_cast<float>(x.get<double>());
    };
    auto integer = [&](const char* key, int& v, int lo, int hi) {
        if (!j.contains(key)) return;
        const auto& x = j[key];
        // A value such as 64.0 is refused because it is stored as a floating-point number. The
        // range is checked in long long, before narrowing to int could wrap a huge value into
        // range.
        if (!x.is_number_integer() || x.get<long long>() < lo || x.get<long long>() > hi) {
            errors += std::string("navigation setting \"") + key + "\" must be an integer from " + std::to_string(lo) +
                      " to " + std::to_string(hi) + ", got " + x.dump() + "\n";
            return;
        }
        v = static_cast<int>(x.get<long long>());
    };
    num("agentRadius", s.agentRadius, 0.0f, 50.0f);
    num("agentHeight", s.agentHeight, 0.05f, 50.0f);
    num("agentMaxClimb", s.agentMaxClimb, 0.0f, 50.0f);
    num("agentMaxSlope", s.agentMaxSlope, 0.0f, 89.0f);
    // The lower bound keeps the cell size above zero; Build divides by it.
    num("cellSize", s.cellSize, 0.01f, 10.0f);
    num("cellHeight", s.cellHeight, 0.01f, 10.0f);
    integer("regionMinSize", s.regionMinSize, 0, 1000);
    integer("regionMergeSize", s.regionMergeSize, 0, 1000);
    num("edgeMaxLen", s.edgeMaxLen, 0.0f, 1000.0f);
    num("edgeMaxError", s.edgeMaxError, 0.1f, 100.0f);
    // Detour polygons hold at most six vertices, and fewer than three make no polygon.
    integer("vertsPerPoly", s.vertsPerPoly, 3, 6);
    num("detailSampleDist", s.detailSampleDist, 0.0f, 100.0f);
    num("detailSampleMaxError", s.detailSampleMaxError, 0.0f, 100.0f);
    integer("tileSize", s.tileSize, 0, 4096);
    integer("threads", s.threads, 0, 16);
    // A misspelt key such as "agentRaduis" would otherwise go unnoticed while the default stayed
    // in force. A key read above but absent from this list would be applied and still be reported.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {
            "agentRadius",  "agentHeight",      "agentMaxClimb",        "agentMaxSlope", "cellSize",
            "cellHeight",   "regionMinSize",    "regionMergeSize",      "edgeMaxLen",    "edgeMaxError",
            "vertsPerPoly", "detailSampleDist", "detailSampleMaxError", "tileSize",      "threads"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            errors += "unknown navigation setting \"" + it.key() + "\"\n";
    }
    return s;
}

// ---- the world ----

NavWorld::NavWorld(engine::Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    // A Detour filter passes a polygon when it shares at least one flag with the include mask and
    // none with the exclude mask. With these masks any non-zero flag is enough, and a polygon
    // whose flags are zero cannot be walked on.
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
}

NavWorld::~NavWorld() {
    // Agents may outlive the world. With `registered` cleared, their destructors have nothing left
    // to unregister.
    for (NavMeshAgent* a : impl_->agents) {
        a->state()->crowdIndex = -1;
        a->state()->registered = false;
    }
}

// Null when there is no current engine or it has no NavWorld module, so callers test the result.
NavWorld* NavWorld::Current() {
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->GetModule<NavWorld>() : nullptr;
}

bool NavWorld::hasMesh() const { return impl_->mesh != nullptr; }
int NavWorld::polygonCount() const { return impl_->polygons; }
void NavWorld::AddGeometrySource(GeometrySource source) { sources_.push_back(std::move(source)); }

void NavWorld::Clear() {
    Impl& m = *impl_;
    // Agents stay registered and keep wantsTarget, so Ready can put them on the next mesh and ask
    // for their destinations again. Only the index goes, as it belongs to the crowd dropped below.
    for (NavMeshAgent* a : m.agents) a->state()->crowdIndex = -1;
    // The crowd and the query hold pointers to the mesh, so both go before it.
    m.crowd.reset();
    m.crowdCapacity = 0;
    m.query.reset();
    m.mesh.reset();
    m.polygons = 0;
}

void NavWorld::BeforeSceneUnload() { Clear(); }

void NavWorld::OnSceneBuilt() { BuildFromScene(); }

namespace {

void AddCollider(const physics::Collider& c, NavGeometry& g) {
    const engine::Transform& t = c.transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    Vec3 scale = t.lossyScale();
    auto abs3 = [](Vec3 v) { return Vec3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
    // The collider's centre offset is local: it is scaled and rotated before the position is
    // added.
    Vec3 center = pos + rot * Vec3::Scale(c.center, scale);
    switch (c.shape()) {
        case physics::ColliderShape::Box: {
            // A mirrored object has a negative scale; without the absolute value the half sizes
            // would turn negative and the box's faces inside out.
            Vec3 size = abs3(Vec3::Scale(static_cast<const physics::BoxCollider&>(c).size, scale));
            g.AddBox(center, size * 0.5f, rot);
            break;
        }
        case physics::ColliderShape::Sphere:
        case physics::ColliderShape::Capsule: {
            // Round shapes block as their bounding box: agents keep a little further away.
            physics::Bounds b = c.bounds();
            // These bounds are already in world space, so no rotation is passed on.
            g.AddBox(b.center, b.extents);
            break;
        }
        case physics::ColliderShape::Mesh: {
            auto& mc = static_cast<const physics::MeshCollider&>(c);
            std::string why = mc.Validate();
            if (!why.empty()) {
                engine::LogError("Navigation: MeshCollider on '" + c.ObjectPath() + "' left out: " + why);
                return;
            }
            // Mesh indices count from the collider's own first vertex and are shifted past what
            // other colliders have added.
            int base = static_cast<int>(g.vertices.size() / 3);
            for (const Vec3& v : mc.vertices) {
                Vec3 p = pos + rot * Vec3::Scale(v, scale);
                g.vertices.insert(g.vertices.end(), {p.x, p.y, p.z});
            }
            for (int i : mc.triangles) g.triangles.push_back(base + i);
            break;
        }
    }
}

}  // namespace

NavBuildResult NavWorld::BuildFromScene() {
    std::string errors;
    NavBuildSettings s;
    // Bad settings do not stop the build: each rejected value keeps its default and the messages
    // are logged together.
    if (engine_.sceneSettings.is_object() && engine_.sceneSettings.contains("navigation"))
        s = NavBuildSettings::FromJson(engine_.sceneSettings["navigation"], errors);
    if (!errors.empty()) {
        if (errors.back() == '\n') errors.pop_back();
        engine::LogError("Navigation: " + errors);
    }
    NavGeometry g;
    for (auto& c : engine_.FindObjectsOfType<physics::Collider>(false)) {
        physics::Collider* col = c.get();
        // Only active, solid colliders marked navigationStatic shape the mesh; a trigger does not
        // block movement and is left out.
        if (!col || !col->navigationStatic || col->isTrigger || !col->isActiveAndEnabled()) continue;
        AddCollider(*col, g);
    }
    for (auto& src : sources_) src(engine_, g);
    // A scene without navigation geometry is not logged as an error, only returned as one. Clear
    // still runs, so no earlier mesh stays in use.
    if (g.triangles.empty()) {
        Clear();
        settings_ = s;
        NavBuildResult r;
        r.error = "no geometry is marked for navigation";
        return r;
    }
    return BuildOrReadBake(s, g);
}

NavBuildResult NavWorld::Build(const NavBuildSettings& s, const NavGeometry& g) {
    auto t0 = std::chrono::steady_clock::now();
    NavBuildResult r;
    Impl& m = *impl_;
    // The old mesh goes before the input is checked, so a failed build leaves the world without a
    // mesh rather than with an outdated one.
    Clear();
    settings_ = s;
    if (g.triangles.empty() || g.triangles.size() % 3 != 0) {
        r.error = "no triangles to build from";
        engine::LogError("Navigation: " + r.error);
        return r;
    }
    int nv = static_cast<int>(g.vertices.size() / 3);
    // Every index is checked here, before BuildTiles hands the geometry to worker threads that
    // read vertices through it.
    for (int i : g.triangles)
        if (i < 0 || i >= nv) {
            r.error = "a triangle index is outside the vertices";
            engine::LogError("Navigation: " + r.error);
            return r;
        }
    float bmin[3], bmax[3];
    // The box starts inside out, so the first vertex sets both its minimum and its maximum. All
    // vertices count, including those no triangle uses.
    bmin[0] = bmin[1] = bmin[2] = 1e30f;
    bmax[0] = bmax[1] = bmax[2] = -1e30f;
    for (int i = 0; i < nv; ++i)
        for (int k = 0; k < 3; ++k) {
            float v = g.vertices[static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(k)];
            // One NaN or infinite coordinate would spoil the bounds and the cell counts derived
            // from them.
            if (!std::isfinite(v)) {
                r.error = "a vertex is not a finite number";
                engine::LogError("Navigation: " + r.error);
                return r;
            }
            bmin[k] = std::min(bmin[k], v);
            bmax[k] = std::max(bmax[k], v);
        }
    // Tall enough for an agent standing on the highest surface.
    bmax[1] += s.agentHeight;
    int cellsX = static_cast<int>(std::lround((bmax[0] - bmin[0]) / s.cellSize));
    int cellsZ = static_cast<int>(std::lround((bmax[2] - bmin[2]) / s.cellSize));
    // The product is taken in long long because two large int counts can overflow. With 0.2 m
    // cells, an area of 4 km by 4 km gives 20000 x 20000 = 400 million cells, which just passes.
    if (static_cast<long long>(cellsX) * cellsZ > 400LL * 1000 * 1000) {
        r.error = "the area is too large for the cell size";
        engine::LogError("Navigation: " + r.error);
        return r;
    }
    int tileCells = s.tileSize;
    // A single tile stores vertex coordinates in 16 bits: large areas are always tiled.
    if (tileCells <= 0 && std::max(cellsX, cellsZ) > 2000) tileCells = 512;
    std::vector<TileData> tiles;
    std::string error;
    if (!BuildTiles(s, g, bmin, bmax, tileCells, tiles, error)) {
        r.error = error;
        engine::LogError("Navigation: build failed: " + error);
        return r;
    }
    dtNavMeshParams params{};
    params.orig[0] = bmin[0];
    params.orig[1] = bmin[1];
    params.orig[2] = bmin[2];
    int maxPolys = 1;
    // Detour reserves the same number of polygon slots for every tile, so the fullest tile decides
    // the size.
    for (auto& t : tiles) maxPolys = std::max(maxPolys, t.polys);
    // Finds the smallest power of two that holds the tiles: 100 tiles need 7 bits (128). Polygons
    // are treated alike below, so a fullest tile of 300 needs 9 bits (512).
    int tileBits = 0;
    while ((1 << tileBits) < static_cast<int>(tiles.size())) ++tileBits;
    int polyBits = 0;
    while ((1 << polyBits) < maxPolys) ++polyBits;
    // A 32-bit polygon reference packs tile, polygon and a salt that marks reused tiles. Detour
    // wants at least 10 bits for the salt, which leaves 22 for the other two; the example above
    // uses 7 + 9 = 16.
    if (tileBits + polyBits > 22) {
        // No tile has been given to the mesh yet, so the data is still owned here and has to be
        // freed on this way out.
        for (auto& t : tiles) dtFree(t.data);
        r.error = "too many polygons for the tile layout; raise the cell size or the tile size";
        engine::LogError("Navigation: " + r.error);
        return r;
    }
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    // The tile size has to match the grid the tiles were cut on, counted from the same origin: 64
    // cells of 0.2 m make 12.8 m. An untiled build is one tile covering the whole area.
    if (tileCells > 0) {
        params.tileWidth = params.tileHeight = tileCells * s.cellSize;
    } else {
        params.tileWidth = bmax[0] - bmin[0];
        params.tileHeight = bmax[2] - bmin[2];
    }
    m.mesh.reset(dtAllocNavMesh());
    if (!m.mesh || dtStatusFailed(m.mesh->init(&params))) {
        for (auto& t : tiles) dtFree(t.data);
        m.mesh.reset();
        r.error = "the navigation mesh could not be set up";
        engine::LogError("Navigation: " + r.error);
        return r;
    }
    int polys = 0;
    for (auto& t : tiles) {
        // A tile without data adds nothing to the mesh and is not counted in r.tiles.
        if (!t.data) continue;
        // DT_TILE_FREE_DATA makes the mesh the owner of the data once the tile is added; after a
        // failure it is still ours to free.
        if (dtStatusFailed(m.mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(t.data);
            continue;
        }
        polys += t.polys;
        ++r.tiles;
    }
    m.Ready(s, polys);
    r.ok = polys > 0;
    r.polygons = polys;
    r.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!r.ok) {
        r.error = "no walkable surface";
        engine::LogWarning("Navigation: the geometry marked for navigation has no walkable surface");
    }
    return r;
}

// The order matters: AddToCrowd needs the query and the new search box, and the crowd must exist
// before agents join it. The crowd gets room for twice the agents, at least 64, so the loop at the
// end does not have to grow it while running.
void NavWorld::Impl::Ready(const NavBuildSettings& s, int polys) {
    query.reset(dtAllocNavMeshQuery());
    // Search nodes: enough for a path over every polygon (the node pool indexes in 16 bits).
    query->init(mesh.get(), std::clamp(polys * 2, 8192, 65535));
    polygons = polys;
    // Half sizes of the search box. An agent 0.5 m wide in radius and 2 m tall gets 2 m sideways
    // and 4 m up and down; a radius of 0.8 m widens it to 3.2 m.
    halfExtents[0] = halfExtents[2] = std::max(2.0f, s.agentRadius * 4);
    halfExtents[1] = std::max(2.0f, s.agentHeight * 2);
    ResetCrowd(std::max(64, static_cast<int>(agents.size()) * 2));
    for (NavMeshAgent* a : agents)
        if (a->isActiveAndEnabled()) AddToCrowd(*a, a->transform().position() - Vec3{0, a->baseOffset, 0});
}

// ---- queries ----

bool NavWorld::Impl::Nearest(Vec3 p, const float* ext, dtPolyRef& ref, Vec3& out) const {
    // On failure `ref` is 0 and `out` is left as it was.
    ref = 0;
    if (!query) return false;
    float pt[3] = {p.x, p.y, p.z}, nearest[3];
    // Detour reports success even when the box holds no polygon and signals that with a zero
    // reference, so both are tested.
    if (dtStatusFailed(query->findNearestPoly(pt, ext, &filter, &ref, nearest)) || !ref) return false;
    out = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavWorld::Impl::NearestDestination(Vec3 p, dtPolyRef& ref, Vec3& out) const {
    // Boxes are tried from small to large, and the first hit wins. A target 50 m above a floor
    // misses the usual box but is found by the column, which reaches 256 m up and down; one 10 m
    // beside the mesh edge is left to the last box, 32 m to each side.
    if (Nearest(p, halfExtents, ref, out)) return true;
    const float column[3] = {halfExtents[0], 256, halfExtents[2]};
    if (Nearest(p, column, ref, out)) return true;
    const float around[3] = {32, 256, 32};
    return Nearest(p, around, ref, out);
}

bool NavWorld::SamplePosition(Vec3 p, Vec3& onMesh, float searchRadius) const {
    // The negated comparison also turns away a NaN radius.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !(searchRadius >= 0)) return false;
    // The search reaches at least two agent heights up and down even for a small radius, so a
    // point somewhat above the floor still finds it.
    float ext[3] = {searchRadius, std::max(searchRadius, settings_.agentHeight * 2), searchRadius};
    dtPolyRef ref;
    Vec3 q;
    if (!impl_->Nearest(p, ext, ref, q)) return false;
    // The box search is square; the radius is round.
    Vec3 d = q - p;
    // Only the horizontal distance counts. With radius 1, a hit 0.9 m away on both x and z lies
    // inside the box, but 0.81 + 0.81 = 1.62 exceeds 1 and it is refused.
    if (d.x * d.x + d.z * d.z > searchRadius * searchRadius + 1e-6f) return false;
    onMesh = q;
    return true;
}

// Finds a path at once, without the crowd, in two steps: a chain of polygons, then the corners of
// the shortest line through them. True with *complete false means the corners lead only part of
// the way.
bool NavWorld::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete) const {
    ++pathQueries_;
    corners.clear();
    if (complete) *complete = false;
    const Impl& m = *impl_;
    if (!m.query) return false;
    dtPolyRef startRef, endRef;
    Vec3 s, e;
    // Both ends use the normal search box, not the widening search of SetDestination, so a point
    // far from the mesh fails here.
    if (!m.Nearest(from, m.halfExtents, startRef, s) || !m.Nearest(to, m.halfExtents, endRef, e)) return false;
    constexpr int kMaxPolys = 2048;
    // The buffers are kept per thread to avoid allocating on each call; their contents last only
    // until the next call on that thread.
    static thread_local std::vector<dtPolyRef> path(kMaxPolys);
    static thread_local std::vector<float> straight(static_cast<std::size_t>(kMaxPolys) * 3);
    int npath = 0;
    float sp[3] = {s.x, s.y, s.z}, ep[3] = {e.x, e.y, e.z};
    dtStatus st = m.query->findPath(startRef, endRef, sp, ep, &m.filter, path.data(), &npath, kMaxPolys);
    if (dtStatusFailed(st) || npath == 0) return false;
    // When the end cannot be reached, Detour returns the chain to the polygon nearest to it. A
    // chain cut off at kMaxPolys does not end at endRef either, so both count as incomplete.
    bool reached = path[static_cast<std::size_t>(npath - 1)] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    // The end point has to lie on the last polygon of the chain, so for a partial path it is moved
    // to the nearest point there.
    if (path[static_cast<std::size_t>(npath - 1)] != endRef)
        m.query->closestPointOnPoly(path[static_cast<std::size_t>(npath - 1)], ep, ep, nullptr);
    int ns = 0;
    st = m.query->findStraightPath(sp, ep, path.data(), npath, straight.data(), nullptr, nullptr, &ns, kMaxPolys);
    if (dtStatusFailed(st) || ns == 0) return false;
    corners.reserve(static_cast<std::size_t>(ns));
    for (int i = 0; i < ns; ++i)
        corners.push_back({straight[static_cast<std::size_t>(i) * 3], straight[static_cast<std::size_t>(i) * 3 + 1],
                           straight[static_cast<std::size_t>(i) * 3 + 2]});
    if (complete) *complete = reached;
    return true;
}

// ---- agents ----

void NavWorld::Impl::ResetCrowd(int capacity) {
    // Every crowd index handed out before is void from here on; callers reset or re-add their
    // agents. The 2.0 passed to init is the largest agent radius, the same limit ParamsOf clamps
    // to.
    crowd.reset(dtAllocCrowd());
    crowdCapacity = capacity;
    if (!mesh || !crowd->init(capacity, 2.0f, mesh.get())) {
        crowd.reset();
        crowdCapacity = 0;
        return;
    }
    // Avoidance quality: two rings of samples refined once. Deeper refinement costs a crowd of
    // hundreds more than it shows on screen.
    dtObstacleAvoidanceParams p;
    // Starts from Detour's own values so that the fields not set below keep them. Slot 0 is the
    // one ParamsOf selects with obstacleAvoidanceType.
    std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &p);
}

namespace {
// A setting that is not a finite number (set by code) is taken as `fallback`, so a bad value
// cannot turn the agent's position into NaN.
float Sane(float v, float lo, float hi, float fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

dtCrowdAgentParams NavWorld::Impl::ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = Sane(a.radius, 0.05f, 2.0f, 0.5f);
    p.height = Sane(a.height, 0.1f, 100.0f, 2.0f);
    p.maxAcceleration = Sane(a.acceleration, 0.0f, 1000.0f, 0.0f);
    // Stopping is done through a top speed of zero, so the agent brakes within its acceleration
    // and keeps its corridor; clearing isStopped lets it go on without a new plan.
    p.maxSpeed = a.isStopped ? 0.0f : Sane(a.speed, 0.0f, 1000.0f, 0.0f);
    // Neighbours and walls within six radii steer the agent; farther ones only cost time.
    p.collisionQueryRange = p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    // No per-frame visibility shortcut: the corners are string-pulled along the corridor anyway,
    // and the topology pass still re-plans long corridors now and then.
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

// Puts an agent on the nearest mesh point and resumes its destination if it has one. Any failure
// leaves crowdIndex at -1, which callers test, and UpdateAgents tries again on later frames.
void NavWorld::Impl::AddToCrowd(NavMeshAgent& a, Vec3 at) {
    NavMeshAgent::State& st = *a.state();
    if (st.crowdIndex >= 0 || !query) return;
    // Only within reach of the mesh: an agent dropped far away stays off it.
    float ext[3] = {std::max(a.radius * 2, 1.0f), std::max(a.height, 2.0f), std::max(a.radius * 2, 1.0f)};
    dtPolyRef ref;
    Vec3 q;
    if (!Nearest(at, ext, ref, q)) return;
    // getAgentCount is the crowd's capacity, not the number in use. Register lists the agent
    // before calling here, so with 64 slots the 64th agent already makes the crowd grow, to 128.
    if (!crowd || crowd->getAgentCount() <= static_cast<int>(agents.size())) {
        // Grow the crowd: every agent is added again.
        std::vector<NavMeshAgent*> in;
        for (NavMeshAgent* b : agents)
            if (b->state()->crowdIndex >= 0) in.push_back(b);
        ResetCrowd(std::max(64, static_cast<int>(agents.size()) * 2));
        for (NavMeshAgent* b : in) {
            // The index belongs to the crowd just replaced, and the call below would return at
            // once if it were still set. The new capacity exceeds the number of agents, so these
            // nested calls do not grow the crowd again.
            b->state()->crowdIndex = -1;
            AddToCrowd(*b, b->position_);
        }
        if (!crowd) return;
    }
    dtCrowdAgentParams p = ParamsOf(a);
    float pos[3] = {q.x, q.y, q.z};
    int idx = crowd->addAgent(pos, &p);
    if (idx < 0) return;
    st.crowdIndex = idx;
    st.applied = p;
    a.position_ = q;
    a.velocity_ = {};
    st.ClearRoute();  // a re-added agent plans its destination afresh
    st.legsChecked = false;
    // The destination is looked up again because polygon references from a replaced mesh mean
    // nothing in the new one.
    if (st.wantsTarget) {
        dtPolyRef tref;
        Vec3 tq;
        if (Nearest(a.destination_, halfExtents, tref, tq)) {
            float tp[3] = {tq.x, tq.y, tq.z};
            crowd->requestMoveTarget(idx, tref, tp);
        }
    }
}

namespace {
// How many corners ahead the crowd looks for every frame.
constexpr int kCrowdCorners = DT_CROWDAGENT_MAX_CORNERS;
}  // namespace

// Needs an agent that is in the crowd, which SetDestination checks through isOnNavMesh. Detour
// searches over the following updates; clearing legsChecked lets UpdateAgents call SplitIntoLegs
// once when the path is there.
bool NavWorld::Impl::PlanRoute(NavMeshAgent& a, dtPolyRef ref, Vec3 to) {
    NavMeshAgent::State& st = *a.state();
    st.ClearRoute();
    st.legsChecked = false;
    float tp[3] = {to.x, to.y, to.z};
    return crowd->requestMoveTarget(st.crowdIndex, ref, tp);
}

bool NavWorld::Impl::SplitIntoLegs(NavMeshAgent& a, const dtCrowdAgent& ag) {
    NavMeshAgent::State& st = *a.state();
    // Set before any test, so a path that is not worth splitting is not examined again every
    // frame.
    st.legsChecked = true;
    // Only a whole path (to the destination itself) long enough to hold more corners than the
    // crowd looks ahead for is worth handing on a corner at a time.
    const int npath = ag.corridor.getPathCount();
    if (npath < 8 || ag.corridor.getLastPoly() != ag.targetRef || ag.partial) return false;
    constexpr int kMaxCorners = 256;
    static thread_local std::vector<dtPolyRef> cornerRefs(kMaxCorners);
    static thread_local std::vector<float> straight(static_cast<std::size_t>(kMaxCorners) * 3);
    int ns = 0;
    dtStatus s = query->findStraightPath(ag.npos, ag.targetPos, ag.corridor.getPath(), npath, straight.data(), nullptr,
                                         cornerRefs.data(), &ns, kMaxCorners);
    // The result counts the starting point, so ns - 1 corners lie ahead. With a crowd limit of 4,
    // ns = 5 stays whole and ns = 6 is split. A full buffer is refused because the route would end
    // short of the destination.
    if (dtStatusFailed(s) || ns - 1 <= kCrowdCorners || dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) return false;
    // Corner i is entered into polygon cornerRefs[i]; the first is where the agent stands.
    for (int i = 1; i < ns; ++i) {
        st.route.push_back({straight[static_cast<std::size_t>(i) * 3], straight[static_cast<std::size_t>(i) * 3 + 1],
                            straight[static_cast<std::size_t>(i) * 3 + 2]});
        dtPolyRef r = cornerRefs[static_cast<std::size_t>(i)];
        // Detour gives the end point no polygon of its own, so the destination's reference stands
        // in for it.
        st.routeRefs.push_back(i == ns - 1 || !r ? ag.targetRef : r);
    }
    st.routeComplete = true;
    st.leg = 0;
    float cp[3] = {st.route[0].x, st.route[0].y, st.route[0].z};
    if (crowd->requestMoveTarget(st.crowdIndex, st.routeRefs[0], cp)) return true;
    // With the route cleared, the agent simply follows the undivided path to the destination.
    st.ClearRoute();
    return false;
}

// Moves on by at most one corner per call, and UpdateAgents calls it once a frame for an agent
// with a path.
bool NavWorld::Impl::AdvanceLeg(NavMeshAgent& a, const dtCrowdAgent& ag) {
    NavMeshAgent::State& st = *a.state();
    if (st.FinalLeg()) return false;
    if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        // The corner cannot be reached any more (the mesh changed, or a crowd in the way): head for
        // the destination itself.
        dtPolyRef ref = st.routeRefs.back();
        float tp[3] = {st.route.back().x, st.route.back().y, st.route.back().z};
        st.ClearRoute();
        crowd->requestMoveTarget(st.crowdIndex, ref, tp);
        return true;
    }
    // Near the corner (before the crowd starts braking for it, within two radii), or already past
    // it: the next corner becomes the target.
    const Vec3 c = st.route[st.leg];
    const float dx = c.x - ag.npos[0], dz = c.z - ag.npos[2];
    // Radius 0.5 gives a reach of 1.5 m; the floor of 1 m serves thin agents. Height is left out
    // of the distance, so a corner is not missed because it lies slightly above or below the
    // agent.
    const float reach = std::max(ag.params.radius * 3.0f, 1.0f);
    if (dx * dx + dz * dz > reach * reach) return false;
    // In a route of six corners, going from leg 4 to 5 sets wholeRest, as 5 + 1 reaches the size.
    // FinalLeg is then true and later calls return at the top.
    ++st.leg;
    // The last leg is the destination itself: the crowd brakes at the end and reports arrival
    // exactly as for a short plan. (Corners close together may be handed on before the agent is
    // round them; the crowd's own corners towards the next one still lead it round.)
    st.wholeRest = st.leg + 1 >= st.route.size();
    const std::size_t to = st.wholeRest ? st.route.size() - 1 : st.leg;
    const Vec3 n = st.route[to];
    float tp[3] = {n.x, n.y, n.z};
    // If the next corner is refused, the route is dropped and the crowd gets the destination, so
    // the agent is not left waiting at a corner.
    if (!crowd->requestMoveTarget(st.crowdIndex, st.routeRefs[to], tp)) {
        dtPolyRef ref = st.routeRefs.back();
        float fp[3] = {st.route.back().x, st.route.back().y, st.route.back().z};
        st.ClearRoute();
        crowd->requestMoveTarget(st.crowdIndex, ref, fp);
    }
    return true;
}

// Leaves the path flags alone: an agent removed and added again picks its destination up through
// wantsTarget. Callers that want the path gone clear it themselves.
void NavWorld::Impl::RemoveFromCrowd(NavMeshAgent& a) {
    NavMeshAgent::State& st = *a.state();
    if (st.crowdIndex >= 0 && crowd) crowd->removeAgent(st.crowdIndex);
    st.crowdIndex = -1;
    a.velocity_ = {};
}

void NavWorld::Register(NavMeshAgent& a) {
    Impl& m = *impl_;
    NavMeshAgent::State& st = *a.state();
    if (st.registered) return;
    st.registered = true;
    // A position written before the agent was last disabled would otherwise look like a move by
    // code on the first update.
    st.hasWritten = false;
    // Must come before AddToCrowd, which sizes the crowd by this list.
    m.agents.push_back(&a);
    Vec3 p = a.transform().position() - Vec3{0, a.baseOffset, 0};
    a.position_ = p;
    m.AddToCrowd(a, p);
}

// The list holds plain pointers, so an agent has to leave it before it is destroyed. Repeated
// calls do nothing.
void NavWorld::Unregister(NavMeshAgent& a) {
    Impl& m = *impl_;
    NavMeshAgent::State& st = *a.state();
    if (!st.registered) return;
    m.RemoveFromCrowd(a);
    st.registered = false;
    std::erase(m.agents, &a);
}

void NavWorld::AfterPhysics() { UpdateAgents(engine_.time.deltaTime()); }

void NavWorld::UpdateAgents(float dt) {
    Impl& m = *impl_;
    if (!m.crowd || m.agents.empty()) return;
    // Settings changed by code, and objects moved by code (a warp).
    for (NavMeshAgent* a : m.agents) {
        NavMeshAgent::State& st = *a->state();
        Vec3 here = a->transform().position() - Vec3{0, a->baseOffset, 0};
        // An agent off the mesh is tried again every frame, so it joins as soon as it is moved
        // within reach or a mesh appears under it.
        if (st.crowdIndex < 0) {
            m.AddToCrowd(*a, here);
            continue;
        }
        // The limit is a squared distance, so moves up to 1 mm are ignored. With updatePosition
        // off the transform belongs to other code, and its moves do not pull the agent along.
        if (a->updatePosition && st.hasWritten && (here - st.written).sqrMagnitude() > 1e-6f) {
            m.RemoveFromCrowd(*a);
            m.AddToCrowd(*a, here);
            if (st.crowdIndex < 0) continue;
        }
        dtCrowdAgentParams p = m.ParamsOf(*a);
        const dtCrowdAgentParams& q = st.applied;
        // Comparing four fields is enough: the ranges follow from the radius and the rest is
        // constant. Speed covers isStopped too, as that sets it to 0.
        if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
            p.maxSpeed != q.maxSpeed) {
            m.crowd->updateAgentParameters(st.crowdIndex, &p);
            st.applied = p;
        }
    }
    // At a time step of zero the crowd stands still, but the results below are still copied out.
    if (dt > 0) m.crowd->update(dt, nullptr);
    for (NavMeshAgent* a : m.agents) {
        NavMeshAgent::State& st = *a->state();
        if (st.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = m.crowd->getAgent(st.crowdIndex);
        if (!ag || !ag->active) continue;
        a->position_ = {ag->npos[0], ag->npos[1], ag->npos[2]};
        a->velocity_ = {ag->vel[0], ag->vel[1], ag->vel[2]};
        // Corners still ahead, from the agent's own position: the crowd's up to the corner it heads
        // for, then the rest of the plan.
        a->corners_.clear();
        const bool split =
            a->hasPath_ && !st.legsChecked && ag->targetState == DT_CROWDAGENT_TARGET_VALID && m.SplitIntoLegs(*a, *ag);
        // If the path was split this frame, the first leg has just been handed over and AdvanceLeg
        // is skipped, so no agent changes target twice in one frame.
        const bool handedNow = split || (a->hasPath_ && m.AdvanceLeg(*a, *ag));
        // Until the crowd has the path to what it was handed, its corners are the last leg's.
        const bool crowdBehind = ag->targetState != DT_CROWDAGENT_TARGET_VALID;
        // Taken while the crowd's own corners do not reach the destination; the branch after it
        // handles short paths and the last leg once its path is ready.
        if (handedNow || (a->hasPath_ && !st.route.empty() && (!st.wholeRest || crowdBehind))) {
            // Heading for a corner of the plan: the crowd's corners short of it, then the plan's from
            // there. Just handed a new target, the crowd's corners are still the last leg's.
            a->corners_.push_back(a->position_);
            // Stops at the crowd's end corner because that is route[leg], which the plan adds
            // next. Crowd corners A and B, with B the end, give position, A, B and the rest,
            // without B twice.
            if (!handedNow && !crowdBehind && !st.wholeRest)
                for (int i = 0; i < ag->ncorners && (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) == 0; ++i)
                    a->corners_.push_back({ag->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3],
                                           ag->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3 + 1],
                                           ag->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3 + 2]});
            if (!st.route.empty()) {
                a->corners_.insert(a->corners_.end(), st.route.begin() + static_cast<std::ptrdiff_t>(st.leg),
                                   st.route.end());
                a->pathComplete_ = st.routeComplete;
            } else {
                // AdvanceLeg has dropped the route and sent the crowd straight to the destination,
                // so that is the one corner known for now.
                a->corners_.push_back(a->destination_);
            }
        } else if (a->hasPath_) {
            a->corners_.push_back(a->position_);
            for (int i = 0; i < ag->ncorners; ++i)
                a->corners_.push_back({ag->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3],
                                       ag->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3 + 1],
                                       ag->cornerVerts[static_cast<std::ptrdiff_t>(i) * 3 + 2]});
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                int n = ag->corridor.getPathCount();
                // The last leg alone cannot tell about the whole plan, so a split path uses the
                // answer noted when it was split. Otherwise the corridor has to end in the
                // target's polygon and not be partial.
                a->pathComplete_ = !st.route.empty()
                                       ? st.routeComplete
                                       : n > 0 && ag->corridor.getLastPoly() == ag->targetRef && !ag->partial;
                // Arrived: at the end corner, within the stopping distance.
                bool atEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
                bool noCorners = ag->ncorners == 0;
                // The distance comes from the corners filled just above, or from the straight line
                // to the destination when the crowd has none left. The 5 cm floor matters for a
                // stoppingDistance of 0, which an agent would hardly ever hit exactly.
                if ((atEnd || noCorners) && a->remainingDistance() <= std::max(a->stoppingDistance, 0.05f)) {
                    m.crowd->resetMoveTarget(st.crowdIndex);
                    a->hasPath_ = false;
                    // Cleared along with the crowd's target, or a later re-add would send the
                    // agent off to a place it has already reached.
                    st.wantsTarget = false;
                    a->corners_.clear();
                }
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                // No path was found: the agent gives up and hasPath() turns false instead of the
                // request being repeated.
                a->hasPath_ = false;
                st.wantsTarget = false;
                a->corners_.clear();
            }
        }
        if (a->updatePosition) {
            Vec3 p = a->position_ + Vec3{0, a->baseOffset, 0};
            a->transform().SetPosition(p);
            // Read back rather than copied from position_, so rounding in the transform is not
            // mistaken for a move by code next frame.
            st.written = a->transform().position() - Vec3{0, a->baseOffset, 0};
            st.hasWritten = true;
        }
        if (a->updateRotation && dt > 0) {
            Vec3 flat{a->velocity_.x, 0, a->velocity_.z};
            // Below 0.1 m/s (0.01 squared) the direction of travel is mostly noise, so the agent
            // keeps its heading. Height is dropped to keep it upright on slopes.
            if (flat.sqrMagnitude() > 0.01f) {
                Quat want = Quat::LookRotation(flat);
                // The turn is capped per frame: 120 degrees per second over 0.02 s allows 2.4
                // degrees.
                a->transform().SetRotation(Quat::RotateTowards(a->transform().rotation(), want, a->angularSpeed * dt));
            }
        }
    }
}

// ---- registration ----

void Register() { engine::RegisterComponents<NavMeshAgent>(); }

NavWorld& Install(engine::Engine& e) {
    Register();
    // A second call returns the module already installed, so its mesh and registered agents are
    // kept.
    if (auto* w = e.GetModule<NavWorld>()) return *w;
    return e.AddModule<NavWorld>(e);
}

}  // namespace nav
