// The reference workload of agents, navigation mesh and sight rays, reproduced step for step so its
// figures compare with other engines run on the same work; plus sphere casts in the ray scene.
// Each measurement runs three times; the median is printed.
//
//   physics_bench [--runs N] [--tile CELLS] [--threads N] [--only navmesh|agents|crowd|rays]
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineInternal.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using namespace physics;

namespace {

// s = (1664525 s + 1013904223) mod 2^32; u = s / 2^32, in double precision.
struct Lcg {
    // The whole state of the generator: equal seeds give equal sequences, and each draw moves it
    // on by one.
    std::uint32_t s;
    explicit Lcg(std::uint32_t seed) : s(seed) {}
    double u() {
        // Unsigned 32-bit arithmetic wraps, which is the mod 2^32 of the formula.
        s = 1664525u * s + 1013904223u;
        // The result lies in [0, 1) and never reaches 1, so floor(u * 4096) is at most 4095, the
        // last index of the free points.
        return s / 4294967296.0;
    }
};

// An axis-aligned box seen from above: its centre, its full widths (not halves) and its height. It
// stands on y = 0.
struct Obstacle {
    double cx, cz, sx, sz, h;
};

// What MakeLayout draws once and every agent run shares. The points in free serve both as starts
// and as destinations.
struct Layout {
    std::vector<Obstacle> obstacles;
    std::vector<Vec3> free;
    // Sums over the drawn numbers, printed by main so that two programs can check they work on the
    // same layout.
    double obstSum = 0, freeSum = 0;
    int freeTries = 0;
};

Layout MakeLayout() {
    Layout l;
    // One generator feeds the obstacles and then the points, so the order of the draws is part of
    // the workload: swapping two of them changes everything after.
    Lcg r(12345);
    for (int i = 0; i < 300; ++i) {
        Obstacle o;
        // Centres stay within 95 of the middle and widths below 6, so an obstacle reaches at most
        // 98, inside the ground's edge at 100.
        o.cx = -95 + 190 * r.u();
        o.cz = -95 + 190 * r.u();
        o.sx = 1 + 5 * r.u();
        o.sz = 1 + 5 * r.u();
        o.h = 2 + 2 * r.u();
        // Each field has its own weight, so two fields drawn in the wrong order change the sum.
        l.obstSum += o.cx + 2 * o.cz + 3 * o.sx + 4 * o.sz + 5 * o.h;
        l.obstacles.push_back(o);
    }
    // Points are drawn until 4096 pass. A rejected one has still used up two draws and counts in
    // freeTries.
    while (l.free.size() < 4096) {
        double x = -98 + 196 * r.u();
        double z = -98 + 196 * r.u();
        ++l.freeTries;
        bool ok = true;
        // A point is blocked only when it is too close on both axes. With an obstacle centred at x
        // = 10 and 4 wide, x from 7.5 to 12.5 is too close; the point still passes if its z is
        // clear. The margin of 0.5 is wider than the agent radius of 0.4.
        for (const Obstacle& o : l.obstacles)
            if (!(std::fabs(x - o.cx) > o.sx / 2 + 0.5 || std::fabs(z - o.cz) > o.sz / 2 + 0.5)) {
                ok = false;
                break;
            }
        if (!ok) continue;
        l.free.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
        l.freeSum += x - z / 2;
    }
    return l;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values (index 2 of 4), and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
// This thread's CPU seconds: on a machine shared with other builds, wall time counts the time the
// thread waited for a core; CPU time does not.
double ThreadCpu() {
    // Counts the calling thread alone; work handed to other threads does not show in it.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Tiling of the navigation mesh build (the workload leaves it open): the module defaults.
int gTile = nav::NavBuildSettings{}.tileSize, gThreads = nav::NavBuildSettings{}.threads;
std::string gOnly;  // one part of the workload (for profiling); empty: all of it
bool Want(const char* part) { return gOnly.empty() || gOnly == part; }

// The ground and the obstacles as static colliders marked for navigation, with the workload's
// navigation settings in the scene's settings.
void BuildWorkloadScene(Engine& e, const Layout& l) {
    // The loader keeps a reference to the layout, so the layout must outlive any load of this
    // scene. The tile and thread settings are read when the loader runs, after main has parsed its
    // arguments.
    e.scenes.Register("Workload", [&l](Engine& en) {
        en.sceneSettings = json{{"navigation",
                                 {{"agentRadius", 0.4},
                                  {"agentHeight", 1.8},
                                  {"agentMaxClimb", 0.9},
                                  {"agentMaxSlope", 45},
                                  {"cellSize", 0.2},
                                  {"cellHeight", 0.2},
                                  {"regionMinSize", 8},
                                  {"regionMergeSize", 20},
                                  {"edgeMaxLen", 12},
                                  {"edgeMaxError", 1.3},
                                  {"vertsPerPoly", 6},
                                  {"detailSampleDist", 6},
                                  {"detailSampleMaxError", 1},
                                  {"tileSize", gTile},
                                  {"threads", gThreads}}}};
        // One unit thick and centred at -0.5, so its top is y = 0, the height the free points and
        // the agents use.
        GameObject& ground = en.CreateObject("Ground");
        ground.transform().localPosition = {0, -0.5f, 0};
        auto g = ground.AddComponent<BoxCollider>();
        g->size = {200, 1, 200};
        g->navigationStatic = true;
        for (std::size_t i = 0; i < l.obstacles.size(); ++i) {
            const Obstacle& o = l.obstacles[i];
            GameObject& b = en.CreateObject("Obstacle" + std::to_string(i));
            // The centre is at half the height, which puts the base on the ground: 3 high means a
            // centre at 1.5.
            b.transform().localPosition = {static_cast<float>(o.cx), static_cast<float>(o.h / 2),
                                           static_cast<float>(o.cz)};
            auto c = b.AddComponent<BoxCollider>();
            c->size = {static_cast<float>(o.sx), static_cast<float>(o.h), static_cast<float>(o.sz)};
            c->navigationStatic = true;
        }
    });
    // No frame runs between this and main's first BuildFromScene, so the colliders have to exist
    // once this returns.
    engine::EngineInternal::LoadNow(e, "Workload");
}

// ---- agents ----

struct Agent {
    Transform* transform;
    // Each agent has its own generator, so how often one agent plans does not change where another
    // one goes.
    Lcg dest;
    // The position the walk works on; the transform only receives a copy of it after each move.
    Vec3 pos;
    std::vector<Vec3> corners;
    // Index of the corner being walked to. Corner 0 is taken as the place the agent already stands
    // on, so it starts at 1.
    std::size_t next = 1;
};

// Both times are microseconds per step of the whole group, not per agent. RunCrowd leaves plans
// and rays at 0.
struct AgentRun {
    double usPerStep = 0, cpuUsPerStep = 0;
    long plans = 0, rays = 0;
};

// Walks n agents along mesh paths by plain arithmetic, with staggered sight rays and a physics
// step, first untimed and then over 600 timed steps. Starts come from the first n free points, so
// n may not exceed 4096.
AgentRun RunAgents(Engine& e, const Layout& l, int n) {
    PhysicsWorld& pw = *e.GetModule<PhysicsWorld>();
    nav::NavWorld& nw = *e.GetModule<nav::NavWorld>();
    std::vector<Agent> agents;
    std::vector<GameObject*> objects;
    agents.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        GameObject& o = e.CreateObject("Agent" + std::to_string(i));
        objects.push_back(&o);
        // Seeds are 7919 apart: agent 0 gets 20264 and agent 1 gets 28183. RunCrowd uses the same
        // formula.
        Agent a{&o.transform(),
                Lcg(static_cast<std::uint32_t>(12345u + 7919u * static_cast<std::uint32_t>(i + 1))),
                l.free[static_cast<std::size_t>(i)],
                {},
                1};
        o.transform().localPosition = a.pos;
        agents.push_back(std::move(a));
    }
    long plans = 0, rays = 0;
    auto plan = [&](Agent& a) {
        // Maps the draw to one of the 4096 points: 0.5 picks index 2048.
        Vec3 target = l.free[static_cast<std::size_t>(std::floor(a.dest.u() * 4096))];
        nw.CalculatePath(a.pos, target, a.corners);
        // The walk is flat: with the mesh heights removed, lengths are horizontal distances and
        // the agent stays at y = 0.
        for (Vec3& c : a.corners) c.y = 0;
        // A path with fewer than two corners leaves this index past its end, so the next step
        // plans again instead of walking.
        a.next = 1;
        ++plans;
    };
    for (Agent& a : agents) plan(a);
    const float dt = 1.0f / 60.0f;
    const Vec3 player{0, 1.6f, 0};
    RaycastHit hit;
    auto step = [&](int s) {
        for (int i = 0; i < n; ++i) {
            Agent& a = agents[static_cast<std::size_t>(i)];
            // The distance this step may cover: 3 units a second for 1/60 s is 0.05.
            float left = 3.0f * dt;
            // One step can pass several corners. With a corner 0.02 away, the agent takes it and
            // spends the remaining 0.03 towards the next one.
            while (true) {
                if (a.next >= a.corners.size()) {
                    // Empty path or last corner reached: a new destination now, the rest of the step dropped.
                    plan(a);
                    break;
                }
                Vec3 c = a.corners[a.next];
                Vec3 d = c - a.pos;
                float len = d.magnitude();
                // The equal case also takes a corner the agent already stands on, so a zero length
                // never reaches the division below.
                if (len <= left) {
                    a.pos = c;
                    left -= len;
                    ++a.next;
                    // The next path is planned within the step that ends the old one, and the
                    // leftover distance is dropped, so an agent plans at most once per step.
                    if (a.next >= a.corners.size()) {
                        plan(a);
                        break;
                    }
                    continue;
                }
                // Here len is greater than left, so the fraction is below 1 and the agent cannot
                // overshoot the corner.
                a.pos += d * (left / len);
                break;
            }
            a.transform->localPosition = a.pos;
            // Each agent looks once every 18 steps, shifted by its index, which spreads the rays
            // evenly: 500 agents cast 27 or 28 a step before the distance limit.
            if ((s + i) % 18 == 0) {
                Vec3 eye{a.pos.x, 1.6f, a.pos.z};
                Vec3 to = player - eye;
                float dist = to.magnitude();
                // Agents farther than 60 from the player cast nothing. The ray is as long as the
                // distance to the player, so it ends there; its result is not read, since only its
                // cost matters here.
                if (dist <= 60) {
                    Physics::Raycast(eye, to, hit, dist, kDefaultRaycastLayers);
                    ++rays;
                }
            }
        }
        // The physics step is part of the timed work. With n = 0 it is nearly all that is left,
        // which gives the baseline for the other counts.
        pw.FixedStep(dt);
        pw.AfterPhysics();
    };
    int s = 0;
    // Sixty untimed steps come first. s carries on into the timed loop, so the rhythm of the sight
    // rays is not broken.
    for (; s < 60; ++s) step(s);
    // Drops the first plans and the untimed steps, so both counts cover exactly the 600 timed
    // steps.
    plans = rays = 0;
    const double c0 = ThreadCpu();
    auto t0 = Clock::now();
    for (int k = 0; k < 600; ++k, ++s) step(s);
    auto t1 = Clock::now();
    const double c1 = ThreadCpu();
    // The runs share one engine, so this run's objects are destroyed before the next run creates
    // its own. The frame is given zero time.
    for (GameObject* o : objects) e.Destroy(*o);
    e.Frame(0);
    AgentRun r;
    // The divisor is the length of the timed loop and must change with it: 0.3 s over 600 steps is
    // 500 us.
    r.usPerStep = Seconds(t0, t1) * 1e6 / 600;
    r.cpuUsPerStep = (c1 - c0) * 1e6 / 600;
    r.plans = plans;
    r.rays = rays;
    return r;
}

// ---- the game's own agents (not part of the reference workload) ----
// The same starts and destinations, but NavMeshAgent components moved by the crowd: steering with
// acceleration, local avoidance and separation between agents.
AgentRun RunCrowd(Engine& e, const Layout& l, int n) {
    // Only the navigation module is stepped here, with no physics step and no sight rays, so these
    // figures do not cover the same work as those of RunAgents.
    nav::NavWorld& nw = *e.GetModule<nav::NavWorld>();
    std::vector<GameObject*> objects;
    std::vector<Ref<nav::NavMeshAgent>> agents;
    std::vector<Lcg> dest;
    for (int i = 0; i < n; ++i) {
        GameObject& o = e.CreateObject("Crowd" + std::to_string(i));
        o.transform().localPosition = l.free[static_cast<std::size_t>(i)];
        auto a = o.AddComponent<nav::NavMeshAgent>();
        // Radius and height repeat the values the mesh is built with, and the speed is that of the
        // plain agents.
        a->radius = 0.4f;
        a->height = 1.8f;
        a->speed = 3;
        objects.push_back(&o);
        agents.push_back(a);
        dest.emplace_back(static_cast<std::uint32_t>(12345u + 7919u * static_cast<std::uint32_t>(i + 1)));
    }
    // Gives a new destination to each agent without a path. A number is drawn only then, so each
    // agent follows its own sequence in order. The first call sends everyone off.
    auto retarget = [&] {
        for (int i = 0; i < n; ++i)
            if (!agents[static_cast<std::size_t>(i)]->hasPath())
                agents[static_cast<std::size_t>(i)]->SetDestination(
                    l.free[static_cast<std::size_t>(std::floor(dest[static_cast<std::size_t>(i)].u() * 4096))]);
    };
    const float dt = 1.0f / 60.0f;
    for (int s = 0; s < 60; ++s) {
        retarget();
        nw.UpdateAgents(dt);
    }
    const double c0 = ThreadCpu();
    auto t0 = Clock::now();
    // Retargeting stays inside the timed loop, as planning does in RunAgents.
    for (int s = 0; s < 600; ++s) {
        retarget();
        nw.UpdateAgents(dt);
    }
    auto t1 = Clock::now();
    const double c1 = ThreadCpu();
    for (GameObject* o : objects) e.Destroy(*o);
    e.Frame(0);
    AgentRun r;
    r.usPerStep = Seconds(t0, t1) * 1e6 / 600;
    r.cpuUsPerStep = (c1 - c0) * 1e6 / 600;
    return r;
}

// ---- rays ----

struct RayScene {
    // Parallel lists: ray i starts at origins[i] and runs along dirs[i], which has unit length.
    std::vector<Vec3> origins, dirs;
    // The bodies as drawn, for the same scene in Bullet's own world.
    struct Body {
        int kind;  // 0 box, 1 sphere, 2 capsule
        // half is filled for boxes only. Radius serves spheres and capsules, and length is a
        // capsule's cylinder without its caps.
        Vec3 centre, half;
        float radius = 0, length = 0;
    };
    std::vector<Body> bodies;
};

// Fills the engine with bodies and also returns them as plain numbers, so RunBulletRays can build
// the same scene. A box takes six draws, a sphere four and a capsule five; one more or fewer would
// shift all later bodies and rays.
RayScene BuildRayScene(Engine& e) {
    Lcg r(12345);
    std::vector<RayScene::Body> bodies;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = e.CreateObject("Body" + std::to_string(i));
        float x = static_cast<float>(-50 + 100 * r.u());
        float y = static_cast<float>(-50 + 100 * r.u());
        float z = static_cast<float>(-50 + 100 * r.u());
        o.transform().localPosition = {x, y, z};
        // Kinds take turns by index: 334 boxes, 333 spheres and 333 capsules.
        RayScene::Body body{i % 3, {x, y, z}, {}};
        switch (i % 3) {
            case 0: {
                auto b = o.AddComponent<BoxCollider>();
                float hx = static_cast<float>(0.5 + 2 * r.u());
                float hy = static_cast<float>(0.5 + 2 * r.u());
                float hz = static_cast<float>(0.5 + 2 * r.u());
                // The collider takes full sizes while Body keeps the halves, so a half width of
                // 1.5 becomes 3 here.
                b->size = {2 * hx, 2 * hy, 2 * hz};
                body.half = {hx, hy, hz};
                break;
            }
            case 1: {
                auto s = o.AddComponent<SphereCollider>();
                s->radius = static_cast<float>(0.5 + 2 * r.u());
                body.radius = s->radius;
                break;
            }
            default: {
                auto c = o.AddComponent<CapsuleCollider>();
                float radius = static_cast<float>(0.3 + 1.2 * r.u());
                float length = static_cast<float>(1 + 3 * r.u());
                c->radius = radius;
                c->height = length + 2 * radius;  // the cylinder plus both caps
                // This has to match the axis of btCapsuleShape, which is y, for both worlds to
                // hold the same capsule.
                c->direction = 1;
                body.radius = radius;
                body.length = length;
                break;
            }
        }
        bodies.push_back(body);
    }
    RayScene rs;
    rs.bodies = std::move(bodies);
    for (int i = 0; i < 100000; ++i) {
        // Items in braces are evaluated left to right, so x, y and z are drawn in that order. The
        // arguments of an ordinary function call would not promise it.
        Vec3 o{static_cast<float>(-50 + 100 * r.u()), static_cast<float>(-50 + 100 * r.u()),
               static_cast<float>(-50 + 100 * r.u())};
        // An even spread over the sphere: a uniform height and a uniform angle, with s the radius
        // of the circle at that height. For dz = 0.6, s is 0.8, and 0.36 + 0.64 keeps the length
        // at 1.
        double dz = 2 * r.u() - 1;
        double phi = 2 * 3.14159265358979323846 * r.u();
        double s = std::sqrt(1 - dz * dz);
        rs.origins.push_back(o);
        rs.dirs.push_back(
            {static_cast<float>(s * std::cos(phi)), static_cast<float>(s * std::sin(phi)), static_cast<float>(dz)});
    }
    return rs;
}

// The same bodies and rays through Bullet's own collision world (its broadphase tree walk and
// shape tests), static objects, closest and all-hits callbacks: what a physics engine built on it
// pays per ray before any engine work of its own.
struct BulletRays {
    double closestPerSec = 0, allPerSec = 0, hitsPerRay = 0;
};
BulletRays RunBulletRays(const RayScene& rs, int runs) {
    // The world keeps pointers to these three, so they are declared before it and destroyed after
    // it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    // These lists own what the world only points to. Being declared after the world, they are
    // destroyed before it, hence the removal at the end.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (const auto& b : rs.bodies) {
        // btBoxShape wants half extents and btCapsuleShape the cylinder length without caps, which
        // is why Body stores those and not the colliders' size and height.
        if (b.kind == 0)
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.half.x, b.half.y, b.half.z)));
        else if (b.kind == 1)
            shapes.push_back(std::make_unique<btSphereShape>(b.radius));
        else
            shapes.push_back(std::make_unique<btCapsuleShape>(b.radius, b.length));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.centre.x, b.centre.y, b.centre.z)));
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
    // Nothing moves after this, so the bounds computed here serve every ray.
    world.updateAabbs();
    std::vector<double> closest, all;
    long hits = 0;
    const std::size_t n = rs.origins.size();
    for (int k = 0; k < runs; ++k) {
        auto t0 = Clock::now();
        for (std::size_t i = 0; i < n; ++i) {
            // Bullet takes two end points instead of a direction and a reach, so the unit
            // direction is stretched to the 100 that main uses for its own casts.
            Vec3 o = rs.origins[i], d = rs.dirs[i] * 100.0f;
            btVector3 from(o.x, o.y, o.z), to(o.x + d.x, o.y + d.y, o.z + d.z);
            // The callback holds the closest hit found so far, so each ray needs a new one; a
            // reused one would cut later rays short.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
        }
        auto t1 = Clock::now();
        // Starts again each run, so the average below is over one run's rays and not all of them.
        hits = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 o = rs.origins[i], d = rs.dirs[i] * 100.0f;
            btVector3 from(o.x, o.y, o.z), to(o.x + d.x, o.y + d.y, o.z + d.z);
            btCollisionWorld::AllHitsRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.m_collisionObjects.size();
        }
        auto t2 = Clock::now();
        closest.push_back(n / Seconds(t0, t1));
        all.push_back(n / Seconds(t1, t2));
    }
    // The world's destructor still visits the objects it holds, and they are freed before it, so
    // they have to leave first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
    return {Median(closest), Median(all), static_cast<double>(hits) / static_cast<double>(n)};
}

}  // namespace

// Prints the layout checksums, then runs the chosen parts: mesh build, agents and crowd in one
// engine, rays in a second one. Returns 2 for bad arguments and 1 when the mesh cannot be built.
int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the number it reads, so the loop does not take it for an option. Text that
        // is no number reads as 0.
        auto next = [&](int& v) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a number\n", a.c_str());
                std::exit(2);
            }
            v = std::atoi(argv[++i]);
        };
        if (a == "--runs")
            next(runs);
        else if (a == "--tile")
            next(gTile);
        else if (a == "--threads")
            next(gThreads);
        else if (a == "--only" && i + 1 < argc)
            gOnly = argv[++i];
        else {
            // An --only with nothing after it also ends here, because its branch asks for a value.
            std::fprintf(stderr,
                         "usage: %s [--runs N] [--tile CELLS] [--threads N] [--only navmesh|agents|crowd|rays]\n",
                         argv[0]);
            return 2;
        }
    }
    // With no runs the medians would be 0, and the comparisons with Bullet divide by them.
    runs = std::max(runs, 1);
    // Info messages are dropped and the rest go to stderr, so stdout carries only the figures.
    Logger::SetSink([](LogLevel level, const std::string& text) {
        if (level != LogLevel::Info) std::fprintf(stderr, "%s\n", text.c_str());
    });

    // Declared outside the block below because the scene's loader refers to it for as long as that
    // engine lives.
    Layout l = MakeLayout();
    std::printf("checksums obst_sum=%.4f free_sum=%.2f free_tries=%d\n", l.obstSum, l.freeSum, l.freeTries);

    {
        // The block ends this engine before the ray part creates its own.
        Engine e;
        physics::Install(e);
        nav::NavWorld& nw = nav::Install(e);
        BuildWorkloadScene(e, l);
        std::vector<double> ms;
        int polys = 0;
        // Agents and crowd walk on this mesh, so it is built once even when its timing is not
        // asked for.
        for (int k = 0; k < (Want("navmesh") ? runs : 1); ++k) {
            nav::NavBuildResult r = nw.BuildFromScene();
            if (!r.ok) {
                std::fprintf(stderr, "navigation mesh build failed: %s\n", r.error.c_str());
                return 1;
            }
            ms.push_back(r.buildMs);
            polys = r.polygons;
        }
        if (Want("navmesh")) std::printf("navmesh_build cell=0.2 build_ms=%.1f polys=%d\n", Median(ms), polys);
        if (Want("navmesh")) {
            // For comparison: the whole area as one tile on the calling thread.
            json tiled = e.sceneSettings;
            // BuildFromScene is run again on the changed settings, so the originals are saved
            // above and put back afterwards.
            e.sceneSettings["navigation"]["tileSize"] = 0;
            e.sceneSettings["navigation"]["threads"] = 1;
            std::vector<double> one;
            int onePolys = 0;
            for (int k = 0; k < runs; ++k) {
                nav::NavBuildResult r = nw.BuildFromScene();
                one.push_back(r.buildMs);
                onePolys = r.polygons;
            }
            std::printf("navmesh_build_one_tile_one_thread cell=0.2 build_ms=%.1f polys=%d\n", Median(one), onePolys);
            // The rebuild matters as much as the settings: without it the agents would walk on the
            // one-tile mesh.
            e.sceneSettings = tiled;
            nw.BuildFromScene();
        }
        std::fflush(stdout);

        // Zero agents gives the cost of the step itself; the per-agent figures are then printed as
        // 0 to avoid dividing by zero.
        for (int n : {0, 50, 200, 500}) {
            if (!Want("agents")) break;
            std::vector<double> us, cpu;
            // Every run repeats the same starts and seeds, so plans and rays are printed from the
            // last run, while the times are medians.
            AgentRun last;
            for (int k = 0; k < runs; ++k) {
                last = RunAgents(e, l, n);
                us.push_back(last.usPerStep);
                cpu.push_back(last.cpuUsPerStep);
            }
            // The two medians are taken separately and may come from different runs.
            double m = Median(us), c = Median(cpu);
            std::printf(
                "agents N=%d us_per_step=%.2f us_per_agent_step=%.4f plans=%ld rays=%ld cpu_us_per_agent_step=%.4f\n",
                n, m, n > 0 ? m / n : 0.0, last.plans, last.rays, n > 0 ? c / n : 0.0);
            std::fflush(stdout);
        }
        if (Want("crowd")) {
            std::vector<double> us, cpu;
            for (int k = 0; k < runs; ++k) {
                AgentRun r = RunCrowd(e, l, 500);
                us.push_back(r.usPerStep);
                cpu.push_back(r.cpuUsPerStep);
            }
            double m = Median(us);
            std::printf("crowd N=500 us_per_step=%.2f us_per_agent_step=%.4f cpu_us_per_agent_step=%.4f\n", m, m / 500,
                        Median(cpu) / 500);
            std::fflush(stdout);
        }
    }

    if (Want("rays")) {
        // A new engine, so the rays meet the thousand bodies and not the ground and obstacles of
        // the workload.
        Engine e;
        PhysicsWorld& pw = physics::Install(e);
        RayScene rs = BuildRayScene(e);
        // No frame or physics step has run since the bodies were placed, so their positions are
        // handed to the physics world here, outside the timing.
        pw.SyncTransforms();
        const std::size_t n = rs.origins.size();
        RaycastHit hit;
        std::vector<double> closest, all, sphere;
        long hitsClosest = 0, hitsAll = 0, hitsSphere = 0;
        // Kept across rays so that its storage is reused and not allocated for each query.
        std::vector<RaycastHit> hits;
        for (int k = 0; k < runs; ++k) {
            // The counts start again each run, so the fractions printed below are those of a
            // single run.
            hitsClosest = hitsAll = hitsSphere = 0;
            auto t0 = Clock::now();
            for (std::size_t i = 0; i < n; ++i)
                if (Physics::Raycast(rs.origins[i], rs.dirs[i], hit, 100.0f, kDefaultRaycastLayers)) ++hitsClosest;
            auto t1 = Clock::now();
            for (std::size_t i = 0; i < n; ++i) {
                hits.clear();  // the world appends
                pw.RaycastAll(RayQuery{rs.origins[i], rs.dirs[i], 100.0f, kDefaultRaycastLayers}, hits);
                hitsAll += static_cast<long>(hits.size());
            }
            auto t2 = Clock::now();
            for (std::size_t i = 0; i < n; ++i)
                if (Physics::SphereCast(rs.origins[i], 0.5f, rs.dirs[i], hit, 100.0f, kDefaultRaycastLayers))
                    ++hitsSphere;
            auto t3 = Clock::now();
            // Rays per second: 100,000 rays in 0.05 s give 2,000,000.
            closest.push_back(n / Seconds(t0, t1));
            all.push_back(n / Seconds(t1, t2));
            sphere.push_back(n / Seconds(t2, t3));
        }
        std::printf("rays closest n=%zu rays_per_sec=%.0f\n", n, Median(closest));
        std::printf("rays allhits n=%zu rays_per_sec=%.0f avg_hits_per_ray=%.4f\n", n, Median(all),
                    static_cast<double>(hitsAll) / static_cast<double>(n));
        std::printf(
            "spherecast closest n=%zu radius=0.5 casts_per_sec=%.0f hit_fraction=%.4f closest_hit_fraction=%.4f\n", n,
            Median(sphere), static_cast<double>(hitsSphere) / static_cast<double>(n),
            static_cast<double>(hitsClosest) / static_cast<double>(n));
        BulletRays b = RunBulletRays(rs, runs);
        // ours_x is the engine's rate over Bullet's, so above 1 the engine is faster: 3 million
        // against 2 million prints 1.50.
        std::printf("bullet_world rays closest n=%zu rays_per_sec=%.0f ours_x=%.2f\n", n, b.closestPerSec,
                    Median(closest) / b.closestPerSec);
        std::printf("bullet_world rays allhits n=%zu rays_per_sec=%.0f avg_hits_per_ray=%.4f ours_x=%.2f\n", n,
                    b.allPerSec, b.hitsPerRay, Median(all) / b.allPerSec);
    }
    return 0;
}
