#include "FxDraw.h"

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "FxSource.h"
#include "GlApi.h"
#include "GlProgram.h"
#include "Shaders.h"
#include "platform/engine/Log.h"

namespace render {

using engine::Color;
using engine::Vec3;

namespace {

float Kind(FxShape shape, bool additive) { return static_cast<float>(shape) + (additive ? 8.0f : 0.0f); }

// Two triangles a-b-c, a-c-d with the sprite's corners at (-1,-1), (1,-1), (1,1), (-1,1).
void Quad(std::vector<FxPass::Vertex>& out, const Vec3 (&p)[4], const Color (&k)[4], float kind) {
    constexpr float kU[4] = {-1, 1, 1, -1}, kV[4] = {-1, -1, 1, 1};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({p[i].x, p[i].y, p[i].z, k[i].r, k[i].g, k[i].b, k[i].a, kU[i], kV[i], kind});
}

void FxQuadOf(std::vector<FxPass::Vertex>& out, Vec3 center, Vec3 right, Vec3 up, const Color& k, float kind) {
    Quad(out, {center - right - up, center + right - up, center + right + up, center - right + up}, {k, k, k, k}, kind);
}

}  // namespace

FxPass::~FxPass() { Release(); }

bool FxPass::Init() {
    program_ = BuildGlProgram(shaders::kFxVert, shaders::kFxFrag, "effects");
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void FxPass::Release() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    vbo_ = vao_ = program_ = 0;
}

void FxPass::Build(const FxBatch& batch, Vec3 camPos, Vec3 camRight, Vec3 camUp, std::vector<Vertex>& out) {
    // Marks lie on their surfaces, under whatever flies in front of them.
    for (const auto& q : batch.quads) FxQuadOf(out, q.center, q.right, q.up, q.color, Kind(q.shape, false));

    // Sprites and streaks blend over each other: farthest first. The key is the squared distance;
    // streaks count from their middle. Index < 0 is streak ~index.
    struct Item {
        float key;
        int index;
    };
    std::vector<Item> order;
    order.reserve(batch.billboards.size() + batch.streaks.size());
    for (std::size_t i = 0; i < batch.billboards.size(); ++i)
        order.push_back({(batch.billboards[i].position - camPos).sqrMagnitude(), static_cast<int>(i)});
    for (std::size_t i = 0; i < batch.streaks.size(); ++i) {
        const auto& s = batch.streaks[i];
        order.push_back({((s.from + s.to) * 0.5f - camPos).sqrMagnitude(), ~static_cast<int>(i)});
    }
    std::stable_sort(order.begin(), order.end(), [](const Item& a, const Item& b) { return a.key > b.key; });
    // Too many: the farthest go (they are the smallest on screen).
    std::size_t skip = order.size() > kMaxSprites ? order.size() - kMaxSprites : 0;
    for (std::size_t n = skip; n < order.size(); ++n) {
        const int index = order[n].index;
        if (index >= 0) {
            const auto& b = batch.billboards[static_cast<std::size_t>(index)];
            // A particle at the eye would fill the screen with one flat block (blood thrown up where
            // the player is hit): it fades out over the last metre before the eye and is gone at 0.3 m.
            const float near = std::sqrt(order[n].key);
            const float fade = engine::Mathf::Clamp01((near - 0.3f) / 0.7f);
            if (fade <= 0) continue;
            Color c = b.color;
            c.a *= fade;
            float h = b.size * 0.5f;
            Vec3 r = camRight * h, u = camUp * h;
            if (b.angle != 0) {
                const float cs = std::cos(b.angle), sn = std::sin(b.angle);
                Vec3 r2 = r * cs + u * sn;
                u = u * cs - r * sn;
                r = r2;
            }
            FxQuadOf(out, b.position, r, u, c, Kind(b.shape, b.additive));
            continue;
        }
        const auto& s = batch.streaks[static_cast<std::size_t>(~index)];
        Vec3 along = s.to - s.from;
        if (along.sqrMagnitude() < 1e-10f) continue;
        // Widened across the line as seen from the camera, so a streak never shows edge-on.
        Vec3 side = Vec3::Cross(along, (s.from - camPos)).normalized() * (s.width * 0.5f);
        if (side.sqrMagnitude() < 1e-12f) side = camRight * (s.width * 0.5f);
        // A line of light fades to its tail; a falling drop or a splinter is the same colour end to end.
        Color tail = s.color;
        if (s.shape == FxShape::Flat || s.shape == FxShape::Spark) tail.a = 0;
        Quad(out, {s.from + side, s.from - side, s.to - side, s.to + side}, {tail, tail, s.color, s.color},
             Kind(s.shape, s.additive));
    }
}

void FxPass::Collect(const engine::Engine& e, const Camera& cam) {
    batch_.billboards.clear();
    batch_.streaks.clear();
    batch_.quads.clear();
    batch_.light = {};
    if (!program_) return;
    for (auto& src : e.FindObjectsOfType<FxSource>()) {
        auto* c = dynamic_cast<engine::Component*>(src.get());
        if (!c || !c->isEnabled()) continue;
        int layer = c->gameObject().layer;
        if (layer >= 0 && layer < 32 && !((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u)) continue;
        src->CollectFx(batch_);
    }
}

int FxPass::Draw(const Camera& cam, const engine::Mat4& viewProj) {
    vertices_.clear();
    vertexCount_ = 0;
    if (!program_) return 0;
    const engine::Transform& ct = cam.transform();
    Vec3 camPos = ct.position(), right = ct.right(), up = ct.up();
    Build(batch_, camPos, right, up, vertices_);
    vertexCount_ = vertices_.size();
    if (vertices_.empty()) return 0;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: covering and light-adding in one draw
    // Marks sit 2.5 cm off their surface; a small bias keeps them from flickering into it far away.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace render
