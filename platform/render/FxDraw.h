#pragma once
// The effects pass of the GL renderer (internal): gathers every FxSource once per camera and draws
// it as blended, unlit triangles with the depth test on and depth writes off, in one draw call:
// marks first (they lie on surfaces), then sprites and streaks from the farthest to the nearest.
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/FxSource.h"

namespace render {

class Camera;

class FxPass {
public:
    FxPass() = default;
    ~FxPass();
    FxPass(const FxPass&) = delete;
    FxPass& operator=(const FxPass&) = delete;
    bool Init();
    void Release();
    // Gathers what every source shows to `cam`, before the scene is drawn (the scene takes the
    // flash's light from it).
    void Collect(const engine::Engine& e, const Camera& cam);
    // The flash light of the last Collect (range 0: none).
    const FxBatch::Light& light() const { return batch_.light; }
    // Draws what the last Collect gathered; returns the number of draw calls made (0 or 1).
    int Draw(const Camera& cam, const engine::Mat4& viewProj);
    // Triangles of the last Draw (tests, stats).
    std::size_t lastVertexCount() const { return vertexCount_; }

    struct Vertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;  // where on the sprite, -1..1 (streaks: v from tail to head)
        float kind;  // FxShape, plus 8 when it adds light
    };
    // More than this many sprites in one view are not drawn (the nearest are kept): a bound on
    // the buffer and the fill, whatever a scene asks.
    static constexpr std::size_t kMaxSprites = 4096;
    // CPU side, public for tests: the vertices the batch gives for a camera at `camPos` with these axes.
    static void Build(const FxBatch& batch, engine::Vec3 camPos, engine::Vec3 camRight, engine::Vec3 camUp,
                      std::vector<Vertex>& out);

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewProj_ = -1;
    FxBatch batch_;
    std::vector<Vertex> vertices_;
    std::size_t vertexCount_ = 0;
};

}  // namespace render
