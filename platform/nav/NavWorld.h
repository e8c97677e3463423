#pragma once
// The navigation module: builds a navigation mesh when a scene loads from the colliders marked
// `navigationStatic` (and from geometry sources other modules register), and moves every enabled
// NavMeshAgent once per frame, before the frame's Updates (after the physics steps).
#include <functional>
#include <memory>
#include <vector>

#include "NavBuildSettings.h"
#include "platform/engine/Engine.h"

namespace nav {

class NavMeshAgent;

// Triangles in world space, fed to the build.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three indices per triangle
    void AddTriangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    // An oriented box: centre, half extents along the rotated axes.
    void AddBox(engine::Vec3 center, engine::Vec3 halfExtents, engine::Quat rotation = engine::Quat::identity());
    void Append(const NavGeometry& o);
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

struct NavBuildResult {
    bool ok = false;
    int polygons = 0;
    int tiles = 0;
    double buildMs = 0;
    std::string error;
};

class NavWorld : public engine::EngineModule {
public:
    explicit NavWorld(engine::Engine& engine);
    ~NavWorld() override;

    // Before the scene's objects wake, so an agent active in a scene file is on the mesh in its
    // first OnEnable.
    void OnSceneBuilt() override;
    void BeforeSceneUnload() override;
    void AfterPhysics() override;

    static NavWorld* Current();

    // Builds the mesh from this scene's marked colliders and the registered sources, with the
    // settings of the scene file (defaults when absent). Also run by OnSceneBuilt.
    NavBuildResult BuildFromScene();
    // Builds from given geometry (tests and benchmarks). Replaces the current mesh; agents re-attach.
    NavBuildResult Build(const NavBuildSettings& settings, const NavGeometry& geometry);
    void Clear();
    bool hasMesh() const;
    const NavBuildSettings& settings() const { return settings_; }

    // ---- baked meshes ----
    // A scene's mesh is baked ahead of time into "<assets>/scenes/<Scene>.nav", keyed by a hash of
    // the geometry and the settings it was built from. BuildFromScene reads the tiles when the key
    // matches and rebuilds, saying so, when it does not (or the file is missing or damaged).
    std::string BakePath(const std::string& scene) const;
    // Writes the current mesh with its key; false (and why) when there is no keyed mesh.
    bool SaveBake(const std::string& path, std::string& error) const;
    // Key of the current mesh (empty when it was built from code) and whether it came from a bake.
    const std::string& meshKey() const { return meshKey_; }
    bool loadedFromBake() const { return fromBake_; }

    // Other modules add static geometry (render meshes marked for navigation) through this.
    using GeometrySource = std::function<void(engine::Engine&, NavGeometry&)>;
    void AddGeometrySource(GeometrySource source);

    // ---- queries ----
    // Nearest point on the mesh within `searchRadius` metres horizontally (and twice the agent
    // height vertically); false when there is none.
    bool SamplePosition(engine::Vec3 p, engine::Vec3& onMesh, float searchRadius = 1.0f) const;
    // Path corners (the first is the start point on the mesh, the last the end or the closest
    // reachable point to it). False when either end is off the mesh.
    bool CalculatePath(engine::Vec3 from, engine::Vec3 to, std::vector<engine::Vec3>& corners,
                       bool* complete = nullptr) const;
    // Number of CalculatePath calls so far.
    int pathQueries() const { return pathQueries_; }
    int polygonCount() const;

    // Agent side.
    void Register(NavMeshAgent& a);
    void Unregister(NavMeshAgent& a);
    // Moves the agents by dt seconds (AfterPhysics does this with the frame time).
    void UpdateAgents(float dt);

    // The Detour side, seen only inside platform/nav.
    struct Impl;

private:
    // The agents steer through the crowd held here.
    friend class NavMeshAgent;
    Impl& impl() const { return *impl_; }

    // The scene path of BuildFromScene: the bake when its key matches, else a build.
    NavBuildResult BuildOrReadBake(const NavBuildSettings& s, const NavGeometry& g);
    bool ReadBake(const std::string& path, const std::string& key, NavBuildResult& r, std::string& why);

    engine::Engine& engine_;
    std::unique_ptr<Impl> impl_;
    NavBuildSettings settings_;
    std::vector<GeometrySource> sources_;
    mutable int pathQueries_ = 0;
    std::string meshKey_;
    const void* keyedMesh_ = nullptr;  // the mesh meshKey_ belongs to
    bool fromBake_ = false;
};

// Hash of what a mesh is built from (settings and triangles), as 16 hex digits.
std::string NavBakeKey(const NavBuildSettings& s, const NavGeometry& g);

}  // namespace nav

#include "NavSetup.h"
