#pragma once
// Detour side of the navigation world. Only platform/nav sees Recast and Detour.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "NavMeshAgent.h"
#include "NavWorld.h"

namespace nav {

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct NavQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// One tile's Detour data, built on a worker thread and added on the calling one.
struct TileData {
    int tx = 0, ty = 0;
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    std::string error;
};

// Runs the Recast pipeline over the geometry for the listed tiles (in parallel when asked).
bool BuildTiles(const NavBuildSettings& s, const NavGeometry& g, const float* bmin, const float* bmax, int tileCells,
                std::vector<TileData>& tiles, std::string& error);

struct NavMeshAgent::State {
    int crowdIndex = -1;  // in the crowd; -1 when not (off the mesh, disabled)
    bool registered = false;
    engine::Vec3 written;  // position written to the transform last frame
    bool hasWritten = false;
    dtCrowdAgentParams applied{};
    bool appliedStopped = false;
    bool wantsTarget = false;  // a destination to keep heading for (re-requested after re-adds)
    // The planned path's corners, string-pulled once per destination. The crowd is handed one leg
    // at a time (the next corner as its target), so the corners it looks for every frame lie
    // along a short corridor instead of the whole way; empty: the crowd heads for the destination.
    std::vector<engine::Vec3> route;
    std::vector<dtPolyRef> routeRefs;
    std::size_t leg = 0;         // the corner of `route` the crowd is heading for (or the first still ahead)
    bool routeComplete = false;  // the plan reaches the destination itself
    bool wholeRest = false;      // the crowd was handed the destination for the last leg
    bool legsChecked = false;    // the crowd's path to the destination was looked at for legs
    bool FinalLeg() const { return route.empty() || wholeRest; }
    void ClearRoute() {
        route.clear();
        routeRefs.clear();
        leg = 0;
        wholeRest = false;
    }
};

struct NavWorld::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavQueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    int polygons = 0;
    float halfExtents[3] = {2, 4, 2};
    std::vector<NavMeshAgent*> agents;

    void ResetCrowd(int capacity);
    // The mesh is in (built or read): a query over it, the search box for the agents' size, and the
    // active agents put back on it.
    void Ready(const NavBuildSettings& s, int polys);
    bool Nearest(engine::Vec3 p, const float* ext, dtPolyRef& ref, engine::Vec3& out) const;
    // A destination: the nearest mesh point, searched wider (first straight down and up, then around)
    // when nothing is near, so a target high above the mesh or beside it still gives a point to go to.
    bool NearestDestination(engine::Vec3 p, dtPolyRef& ref, engine::Vec3& out) const;
    void AddToCrowd(NavMeshAgent& a, engine::Vec3 at);
    void RemoveFromCrowd(NavMeshAgent& a);
    dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
    // Hands the crowd the destination (`ref`, `to`); false when it refuses it. Once its path is
    // found, SplitIntoLegs string-pulls it once and, when it is long, hands it on a corner at a time.
    bool PlanRoute(NavMeshAgent& a, dtPolyRef ref, engine::Vec3 to);
    // True when it handed the crowd the first leg.
    bool SplitIntoLegs(NavMeshAgent& a, const dtCrowdAgent& ag);
    // Hands the crowd the next leg once the agent is near the corner it was heading for.
    // True when it handed the crowd a new target this frame.
    bool AdvanceLeg(NavMeshAgent& a, const dtCrowdAgent& ag);
};

}  // namespace nav
