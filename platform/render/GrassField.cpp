/*
 * Keeps a pool of grass patches laid out round the main camera. Update turns the eye's position
 * into a grid cell and calls Lay only when that cell changes; Lay tests the cells in reach with
 * rays down, moves pooled patches onto those that pass and hides the rest. A cell's offset and
 * turn come from a hash of its coordinates, so nothing about it needs storing.
 */
#include "GrassField.h"

#include <cmath>

#include "Camera.h"
#include "MeshRenderer.h"
#include "platform/physics/Physics.h"

namespace render {

using engine::Vec3;

namespace {
constexpr float kReach = 1.6f;  // how far the tufts of a patch reach from its middle

std::uint32_t CellHash(int x, int z) {
    auto h = static_cast<std::uint32_t>(x) * 73856093U ^ static_cast<std::uint32_t>(z) * 19349663U;
    h ^= h >> 13;
    h *= 0x5bd1e995U;
    h ^= h >> 15;
    return h;
}
}  // namespace

void GrassField::Update() {
    Camera* cam = Camera::main();
    // Written as negated comparisons so that NaN settings are turned away too.
    if (!cam || !(cell > 0.5f) || !(radius > 0)) return;
    const Vec3 eye = cam->transform().position();
    // floor, not a plain cast: with cell 4, x = -1 belongs to cell -1, while a cast would give 0
    // and make that cell twice as wide.
    const int cx = static_cast<int>(std::floor(eye.x / cell)), cz = static_cast<int>(std::floor(eye.z / cell));
    if (cx == cellX_ && cz == cellZ_) return;
    cellX_ = cx;
    cellZ_ = cz;
    Lay(eye);
}

void GrassField::Lay(Vec3 eye) {
    // Radius 22 and cell 4 give n = 6, so 13 x 13 cells are tried before the distance test trims
    // them to a circle.
    const int n = static_cast<int>(std::ceil(radius / cell));
    std::size_t used = 0;
    for (int j = -n; j <= n; ++j)
        for (int i = -n; i <= n; ++i) {
            const int gx = cellX_ + i, gz = cellZ_ + j;
            const std::uint32_t h = CellHash(gx, gz);
            // One hash byte becomes -0.5 .. 0.5 and is halved below, so the patch's middle stays
            // between a quarter and three quarters of the way across its cell.
            const float jx = static_cast<float>(h & 0xFF) / 255.0f - 0.5f;
            const float jz = static_cast<float>((h >> 8) & 0xFF) / 255.0f - 0.5f;
            const float x = (static_cast<float>(gx) + 0.5f + 0.5f * jx) * cell;
            const float z = (static_cast<float>(gz) + 0.5f + 0.5f * jz) * cell;
            if (std::hypot(x - eye.x, z - eye.z) > radius) continue;
            // The patch's middle and its corners must all be on the ground: no tufts out of a street's
            // edge or through a doorstep.
            physics::RaycastHit hit, middle;
            bool bare = true;
            for (int k = 0; k < 5 && bare; ++k) {
                // k = 0 is the middle; the two low bits of 1 to 4 pick the signs, giving each
                // corner once.
                const float ox = k == 0 ? 0.0f : (k & 1 ? kReach : -kReach),
                            oz = k == 0 ? 0.0f : (k & 2 ? kReach : -kReach);
                physics::RayQuery q;
                // Starting 5 above the eye also finds ground slightly higher than it; with
                // maxEyeHeight 45 the ray of 55 ends 50 below.
                q.origin = {x + ox, eye.y + 5, z + oz};
                q.direction = {0, -1, 0};
                q.maxDistance = maxEyeHeight + 10;
                q.triggers = physics::QueryTriggers::Ignore;
                engine::GameObject* on = physics::Physics::Raycast(q, &hit) ? hit.gameObject() : nullptr;
                bare = on && on->name == ground && hit.normal.y > 0.8f;
                // Later corners overwrite hit, so the middle's is kept for placing the patch.
                if (k == 0) middle = hit;
            }
            if (!bare || eye.y - middle.point.y > maxEyeHeight) continue;
            hit = middle;
            if (used == patches_.size()) {
                engine::GameObject& o = engine().CreateObject("Tufts", &transform());
                auto mr = o.AddComponent<MeshRenderer>();
                mr->primitive = PrimitiveType::Model;
                mr->model = "grass.tufts";
                mr->castShadows = false;
                patches_.push_back(o.ref());
            }
            engine::GameObject* p = patches_[used].get();
            if (!p) continue;  // destroyed by someone else: that slot stays empty
            ++used;
            p->transform().SetPosition(hit.point - Vec3{0, 0.02f, 0});
            p->transform().SetRotation(engine::Quat::Euler(0, static_cast<float>((h >> 16) % 360), 0));
            p->SetActive(true);
        }
    shown_ = static_cast<int>(used);
    for (std::size_t k = used; k < patches_.size(); ++k)
        if (engine::GameObject* p = patches_[k].get()) p->SetActive(false);
}

void GrassField::Describe(engine::Describer<GrassField>& d) {
    d.field("radius", &GrassField::radius);
    d.field("cell", &GrassField::cell);
    d.field("ground", &GrassField::ground);
    d.field("maxEyeHeight", &GrassField::maxEyeHeight);
}

}  // namespace render
