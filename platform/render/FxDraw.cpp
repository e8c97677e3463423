#include "FxDraw.h"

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

void FxTri(std::vector<FxPass::Vertex>& out, Vec3 a, Vec3 b, Vec3 c, const Color& k) {
    for (Vec3 p : {a, b, c}) out.push_back({p.x, p.y, p.z, k.r, k.g, k.b, k.a});
}

void FxQuadOf(std::vector<FxPass::Vertex>& out, Vec3 center, Vec3 right, Vec3 up, const Color& k) {
    Vec3 a = center - right - up, b = center + right - up, c = center + right + up, d = center - right + up;
    FxTri(out, a, b, c, k);
    FxTri(out, a, c, d, k);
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
    for (const auto& b : batch.billboards) {
        // A particle at the eye would fill the screen with one flat block (blood thrown up where
        // the player is hit): it fades out over the last metre before the eye and is gone at 0.3 m.
        const float near = Vec3::Distance(b.position, camPos);
        const float fade = engine::Mathf::Clamp01((near - 0.3f) / 0.7f);
        if (fade <= 0) continue;
        Color c = b.color;
        c.a *= fade;
        float h = b.size * 0.5f;
        FxQuadOf(out, b.position, camRight * h, camUp * h, c);
    }
    for (const auto& s : batch.streaks) {
        Vec3 along = s.to - s.from;
        if (along.sqrMagnitude() < 1e-10f) continue;
        // Widened across the line as seen from the camera, so a streak never shows edge-on.
        Vec3 side = Vec3::Cross(along, (s.from - camPos)).normalized() * (s.width * 0.5f);
        if (side.sqrMagnitude() < 1e-12f) side = camRight * (s.width * 0.5f);
        Color tail = s.color;
        tail.a = 0;
        Vec3 a = s.from - side, b = s.from + side, c = s.to + side, d = s.to - side;
        out.push_back({a.x, a.y, a.z, tail.r, tail.g, tail.b, tail.a});
        out.push_back({b.x, b.y, b.z, tail.r, tail.g, tail.b, tail.a});
        out.push_back({c.x, c.y, c.z, s.color.r, s.color.g, s.color.b, s.color.a});
        out.push_back({a.x, a.y, a.z, tail.r, tail.g, tail.b, tail.a});
        out.push_back({c.x, c.y, c.z, s.color.r, s.color.g, s.color.b, s.color.a});
        out.push_back({d.x, d.y, d.z, s.color.r, s.color.g, s.color.b, s.color.a});
    }
    for (const auto& q : batch.quads) FxQuadOf(out, q.center, q.right, q.up, q.color);
}

int FxPass::Draw(const engine::Engine& e, const Camera& cam, const engine::Mat4& viewProj) {
    vertices_.clear();
    vertexCount_ = 0;
    if (!program_) return 0;
    const engine::Transform& ct = cam.transform();
    Vec3 camPos = ct.position(), right = ct.right(), up = ct.up();
    FxBatch batch;
    for (auto& src : e.FindObjectsOfType<FxSource>()) {
        auto* c = dynamic_cast<engine::Component*>(src.get());
        if (!c || !c->isEnabled()) continue;
        int layer = c->gameObject().layer;
        if (layer >= 0 && layer < 32 && !((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u)) continue;
        src->CollectFx(batch);
    }
    Build(batch, camPos, right, up, vertices_);
    vertexCount_ = vertices_.size();
    if (vertices_.empty()) return 0;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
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
