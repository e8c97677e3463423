#include "GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "Camera.h"
#include "FxDraw.h"
#include "GlProgram.h"
#include "RenderSettings.h"
#include "SceneDraw.h"
#include "UiDraw.h"
#include "platform/engine/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {

// ---------------------------------------------------------------- shaders

const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmissive;
out vec3 vWorld;
out vec4 vLight;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vColor = iColor;
    vEmissive = iEmissive.rgb;
    vWorld = w.xyz;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmissive;
in vec3 vWorld;
in vec4 vLight;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, on
uniform vec3 uCameraPos;
uniform int uShadowOn;
uniform sampler2DShadow uShadow;
out vec4 fragColor;
float Shadow(float ndl) {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0004 + 0.0012 * (1.0 - ndl);
    vec2 texel = 1.0 / vec2(textureSize(uShadow, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2)
            lit += texture(uShadow, vec3(p.xy + vec2(x, y) * texel * 0.75, p.z - bias));
    return lit * 0.25;
}
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndl = max(dot(n, -uSunDir), 0.0);
    vec3 c = vColor.rgb * (uAmbient + uSunColor * ndl * Shadow(ndl)) + vEmissive;
    float d = length(vWorld - uCameraPos);
    float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(c, uFogColor, f), vColor.a);
}
)";

const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

const char* kShadowFs = R"(#version 330 core
void main() {}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSky;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    float t = smoothstep(0.0, 0.45, dir.y);
    vec3 below = uHorizon * 0.92;
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, t) : mix(uHorizon, below, smoothstep(0.0, -0.3, dir.y));
    fragColor = vec4(c, 1.0);
}
)";

const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// ---------------------------------------------------------------- matrices

// Orthographic view of the sun: looks along `dir` at `centre`, `radius` around it, `depth` deep.
Mat4 SunViewProj(Vec3 dir, Vec3 centre, float radius, float depth, int mapSize) {
    Vec3 f = dir.normalized();
    Vec3 up = std::fabs(f.y) > 0.95f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 r = Vec3::Cross(up, f).normalized();
    Vec3 u = Vec3::Cross(f, r);
    // Snap the centre to whole texels so shadows do not crawl as the camera moves.
    float texel = 2 * radius / static_cast<float>(mapSize);
    float cr = std::floor(Vec3::Dot(centre, r) / texel) * texel, cu = std::floor(Vec3::Dot(centre, u) / texel) * texel;
    float cf = Vec3::Dot(centre, f) - depth * 0.5f;
    Mat4 m;
    float* o = m.m;
    // Rows of the light basis, scaled into clip space; column-major storage.
    o[0] = r.x / radius; o[4] = r.y / radius; o[8] = r.z / radius; o[12] = -cr / radius;
    o[1] = u.x / radius; o[5] = u.y / radius; o[9] = u.z / radius; o[13] = -cu / radius;
    o[2] = 2 * f.x / depth; o[6] = 2 * f.y / depth; o[10] = 2 * f.z / depth; o[14] = -2 * cf / depth - 1;
    o[3] = 0; o[7] = 0; o[11] = 0; o[15] = 1;
    return m;
}

std::uint64_t Hash(const MeshId& id) { return (static_cast<std::uint64_t>(id.kind) << 56) ^ id.key * 0x9E3779B97F4A7C15ULL; }

}  // namespace

// Kept out of the anonymous namespace: the renderer's state holds them.
namespace gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    bool cull = true;  // primitives are closed and wound outward; user meshes draw both sides
    long long lastUsed = 0;
    bool failed = false;  // bad data: logged once, skipped
};

struct Instance {
    float model[16];
    float color[4];
    float emissive[4];
};

struct Shot {
    std::string path;
    long long frame;
};

}  // namespace gl

using gl::GpuMesh;
using gl::Instance;
using gl::Shot;

struct GlRenderer::Impl {
    engine::Engine& engine;
    GLuint lit = 0, shadow = 0, sky = 0, ui = 0;
    GLuint emptyVao = 0, instanceVbo = 0, uiVao = 0, uiVbo = 0, atlasTex = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    static constexpr int kShadowSize = 2048;
    GLuint targetFbo = 0, targetColor = 0, targetDepth = 0;
    int targetW = 0, targetH = 0;
    bool offscreen = false;
    std::uint64_t atlasVersion = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    SceneDraw scene;
    FxPass fx;
    std::vector<Instance> instances;
    std::vector<std::uint32_t> order;
    FontAtlas atlas;
    UiBuilder uiBuilder{atlas};
    std::vector<Shot> shots;
    bool glErrorLogged = false;
    nlohmann::json lastSettings;
    RenderSettings settings;
    bool haveSettings = false;
    // Uniform locations.
    GLint uViewProj = -1, uLightVP = -1, uSunDir = -1, uSunColor = -1, uAmbient = -1, uFogColor = -1, uFog = -1,
          uCamPos = -1, uShadowOn = -1, uShadowTex = -1;
    GLint sLightVP = -1, kInvVP = -1, kCamPos = -1, kSky = -1, kHorizon = -1, iScreen = -1, iAtlas = -1;

    explicit Impl(engine::Engine& e) : engine(e) {}
    bool Init();
    void Release();
    GpuMesh* Mesh(const DrawItem& item, long long frame);
    void EnsureTarget(int w, int h);
    void DrawBatches(const std::vector<std::uint32_t>& order, bool shadowPass, bool transparent, long long frame,
                     GlRenderer::Stats& stats);
    void DrawCamera(const Camera& cam, bool first, const RenderSettings& rs, bool shadowsReady, const Mat4& lightVP,
                    long long frame, GlRenderer::Stats& stats);
    void DrawUi(int w, int h, GlRenderer::Stats& stats);
};

bool GlRenderer::Impl::Init() {
    lit = BuildGlProgram(kLitVs, kLitFs, "scene");
    shadow = BuildGlProgram(kShadowVs, kShadowFs, "shadow");
    sky = BuildGlProgram(kSkyVs, kSkyFs, "sky");
    ui = BuildGlProgram(kUiVs, kUiFs, "UI");
    fx.Init();  // without it the effects are not drawn; the scene still is
    if (!lit || !shadow || !sky || !ui) return false;
    uViewProj = glGetUniformLocation(lit, "uViewProj");
    uLightVP = glGetUniformLocation(lit, "uLightViewProj");
    uSunDir = glGetUniformLocation(lit, "uSunDir");
    uSunColor = glGetUniformLocation(lit, "uSunColor");
    uAmbient = glGetUniformLocation(lit, "uAmbient");
    uFogColor = glGetUniformLocation(lit, "uFogColor");
    uFog = glGetUniformLocation(lit, "uFog");
    uCamPos = glGetUniformLocation(lit, "uCameraPos");
    uShadowOn = glGetUniformLocation(lit, "uShadowOn");
    uShadowTex = glGetUniformLocation(lit, "uShadow");
    sLightVP = glGetUniformLocation(shadow, "uLightViewProj");
    kInvVP = glGetUniformLocation(sky, "uInvViewProj");
    kCamPos = glGetUniformLocation(sky, "uCameraPos");
    kSky = glGetUniformLocation(sky, "uSky");
    kHorizon = glGetUniformLocation(sky, "uHorizon");
    iScreen = glGetUniformLocation(ui, "uScreen");
    iAtlas = glGetUniformLocation(ui, "uAtlas");

    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTex);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);

    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool shadowOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowOk) {
        engine::LogWarning("Renderer: no shadow map on this GPU; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo);
        shadowFbo = 0;
    }
    return true;
}

void GlRenderer::Impl::Release() {
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes.clear();
    fx.Release();
    for (GLuint p : {lit, shadow, sky, ui})
        if (p) glDeleteProgram(p);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &uiVbo);
    glDeleteTextures(1, &atlasTex);
    glDeleteTextures(1, &shadowTex);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (targetFbo) glDeleteFramebuffers(1, &targetFbo);
    if (targetColor) glDeleteRenderbuffers(1, &targetColor);
    if (targetDepth) glDeleteRenderbuffers(1, &targetDepth);
}

GpuMesh* GlRenderer::Impl::Mesh(const DrawItem& item, long long frame) {
    std::uint64_t h = Hash(item.mesh);
    auto it = meshes.find(h);
    if (it != meshes.end()) {
        it->second.lastUsed = frame;
        return it->second.failed ? nullptr : &it->second;
    }
    MeshData data;
    bool cull = true;
    switch (item.mesh.kind) {
        case MeshKind::Box: data = MakeBox(); break;
        case MeshKind::Sphere: data = MakeSphere(); break;
        case MeshKind::Capsule: data = MakeCapsule(static_cast<float>(item.mesh.key) / 10.0f); break;
        case MeshKind::Cylinder: data = MakeCylinder(); break;
        case MeshKind::Plane: data = MakePlane(); break;
        case MeshKind::Quad: data = MakeQuad(); break;
        case MeshKind::Custom: {
            cull = false;
            std::string error;
            if (!item.positions || !item.indices || !MakeFlatMesh(*item.positions, *item.indices, data, error)) {
                engine::LogError("Renderer: a mesh cannot be drawn: " + (error.empty() ? "no data" : error));
                GpuMesh bad;
                bad.failed = true;
                bad.lastUsed = frame;
                meshes.emplace(h, bad);
                return nullptr;
            }
            break;
        }
    }
    GpuMesh m;
    m.cull = cull;
    m.lastUsed = frame;
    m.count = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return &meshes.emplace(h, m).first->second;
}

void GlRenderer::Impl::EnsureTarget(int w, int h) {
    if (targetFbo && w == targetW && h == targetH) return;
    if (!targetFbo) {
        glGenFramebuffers(1, &targetFbo);
        glGenRenderbuffers(1, &targetColor);
        glGenRenderbuffers(1, &targetDepth);
    }
    targetW = w;
    targetH = h;
    glBindRenderbuffer(GL_RENDERBUFFER, targetColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, targetDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::LogError("Renderer: the offscreen framebuffer is incomplete");
}

// Draws the instances listed in `order` (sorted by mesh), one instanced call per mesh.
void GlRenderer::Impl::DrawBatches(const std::vector<std::uint32_t>& ord, bool shadowPass, bool transparent,
                                   long long frame, GlRenderer::Stats& stats) {
    std::size_t i = 0;
    bool cullOn = true;
    glEnable(GL_CULL_FACE);
    while (i < ord.size()) {
        const DrawItem& first = scene.items[ord[i]];
        std::size_t j = i;
        std::size_t begin = instances.size();
        while (j < ord.size() && scene.items[ord[j]].mesh == first.mesh) {
            const DrawItem& d = scene.items[ord[j]];
            bool isTransparent = d.color.a < 0.999f;
            if ((!shadowPass || d.castShadows) && (shadowPass || isTransparent == transparent)) {
                Instance in;
                std::copy(std::begin(d.model.m), std::end(d.model.m), in.model);
                in.color[0] = d.color.r; in.color[1] = d.color.g; in.color[2] = d.color.b; in.color[3] = d.color.a;
                in.emissive[0] = d.emissive.r; in.emissive[1] = d.emissive.g; in.emissive[2] = d.emissive.b;
                in.emissive[3] = 0;
                instances.push_back(in);
            }
            ++j;
        }
        std::size_t count = instances.size() - begin;
        GpuMesh* m = count ? Mesh(first, frame) : nullptr;
        if (m) {
            if (m->cull != cullOn) {
                cullOn = m->cull;
                if (cullOn) glEnable(GL_CULL_FACE);
                else glDisable(GL_CULL_FACE);
            }
            glBindVertexArray(m->vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), &instances[begin],
                         GL_STREAM_DRAW);
            for (GLuint a = 0; a < 4; ++a)
                glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      reinterpret_cast<void*>(static_cast<std::uintptr_t>(a * 16)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(64));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(80));
            glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
            ++stats.drawCalls;
            if (!shadowPass) stats.instances += static_cast<int>(count);
        }
        instances.resize(begin);
        i = j;
    }
    glBindVertexArray(0);
}

void GlRenderer::Impl::DrawCamera(const Camera& cam, bool first, const RenderSettings& rs, bool shadowsReady,
                                  const Mat4& lightVP, long long frame, GlRenderer::Stats& stats) {
    Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Vec3 camPos = cam.transform().position();
    glClear(first ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    if (first) {
        // Sky: a gradient from the horizon up, behind everything.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky);
        Mat4 inv = vp.inverse();
        glUniformMatrix4fv(kInvVP, 1, GL_FALSE, inv.m);
        glUniform3f(kCamPos, camPos.x, camPos.y, camPos.z);
        glUniform3f(kSky, rs.skyColor.r, rs.skyColor.g, rs.skyColor.b);
        glUniform3f(kHorizon, rs.horizonColor.r, rs.horizonColor.g, rs.horizonColor.b);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
    // Layers this camera draws.
    std::vector<std::uint32_t> visible, held;
    visible.reserve(order.size());
    bool isMain = &cam == Camera::main();
    for (std::uint32_t k : order) {
        const DrawItem& item = scene.items[k];
        int layer = item.layer;
        if (item.viewModel) {
            if (isMain) held.push_back(k);
            continue;
        }
        if (layer < 0 || layer > 31 || ((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u)) visible.push_back(k);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glUseProgram(lit);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, vp.m);
    glUniformMatrix4fv(uLightVP, 1, GL_FALSE, lightVP.m);
    const Sun& sun = scene.sun;
    glUniform3f(uSunDir, sun.direction.x, sun.direction.y, sun.direction.z);
    float si = std::max(sun.intensity, 0.0f);
    glUniform3f(uSunColor, sun.color.r * si, sun.color.g * si, sun.color.b * si);
    glUniform3f(uAmbient, rs.ambient.r, rs.ambient.g, rs.ambient.b);
    glUniform3f(uFogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform3f(uFog, rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f);
    glUniform3f(uCamPos, camPos.x, camPos.y, camPos.z);
    glUniform1i(uShadowOn, shadowsReady ? 1 : 0);
    glUniform1i(uShadowTex, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(visible, false, false, frame, stats);
    // See-through things after the solid ones, blended, not hiding what is behind them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(visible, false, true, frame, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats.drawCalls += fx.Draw(engine, cam, vp);
    if (held.empty()) return;
    // What the player holds: over the scene, with its own field of view and a near plane close to
    // the eye, lit by the same sun but without the scene's shadows or fog.
    glClear(GL_DEPTH_BUFFER_BIT);
    Mat4 proj = cam.projectionMatrix();
    float t = 1.0f / std::tan(std::clamp(scene.viewModelFov, 10.0f, 120.0f) * 0.5f * engine::Mathf::Deg2Rad);
    constexpr float kNear = 0.02f, kFar = 20.0f;
    proj.m[0] = t / cam.aspect();
    proj.m[5] = t;
    proj.m[10] = (kFar + kNear) / (kFar - kNear);
    proj.m[14] = -2 * kFar * kNear / (kFar - kNear);
    Mat4 heldVp = proj * cam.worldToCameraMatrix();
    glUseProgram(lit);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, heldVp.m);
    glUniform3f(uFog, rs.fogStart, rs.fogEnd, 0.0f);
    glUniform1i(uShadowOn, 0);
    DrawBatches(held, false, false, frame, stats);
}

void GlRenderer::Impl::DrawUi(int w, int h, GlRenderer::Stats& stats) {
    uiBuilder.Build(engine);
    const auto& v = uiBuilder.vertices();
    stats.uiVertices = static_cast<int>(v.size());
    if (v.empty()) return;
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    if (atlasVersion != atlas.version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, FontAtlas::kSize, GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data());
        atlasVersion = atlas.version();
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(iScreen, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(iAtlas, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------- the renderer

GlRenderer::GlRenderer(engine::Engine& e, bool windowed) : Renderer(e), impl_(std::make_unique<Impl>(e)), windowed_(windowed) {
    if (!impl_->Init()) {
        engine::LogError("Renderer: OpenGL 3.3 is not usable here; nothing will be drawn");
        impl_->Release();
        impl_.reset();
        return;
    }
    if (const char* env = std::getenv("LONGSHOT_SCREENSHOT")) {
        std::string s = env;
        std::size_t start = 0;
        while (start <= s.size()) {
            std::size_t end = s.find(';', start);
            std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::size_t comma = part.rfind(',');
            char* rest = nullptr;
            long long frame = comma == std::string::npos ? 0 : std::strtoll(part.c_str() + comma + 1, &rest, 10);
            if (comma == std::string::npos || comma == 0 || frame <= 0 || (rest && *rest))
                engine::LogError("LONGSHOT_SCREENSHOT: \"" + part + "\" is not path.png,frame (frame from 1)");
            else
                impl_->shots.push_back({part.substr(0, comma), frame});
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
}

GlRenderer::~GlRenderer() {
    if (impl_) impl_->Release();
}

bool GlRenderer::ok() const { return impl_ != nullptr; }

std::string GlRenderer::Describe() {
    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string("OpenGL ") + (ver ? ver : "?") + " on " + (gpu ? gpu : "?");
}

void GlRenderer::UseOffscreenTarget() {
    if (impl_) impl_->offscreen = true;
}

std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
    std::vector<std::uint8_t> out;
    if (!impl_) return out;
    int w = std::max(engine_.screenWidth, 1), h = std::max(engine_.screenHeight, 1);
    if (impl_->offscreen) {
        w = impl_->targetW;
        h = impl_->targetH;
    }
    if (w <= 0 || h <= 0) return out;
    out.resize(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreen ? impl_->targetFbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

bool GlRenderer::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> px = ReadPixels();
    int w = impl_ && impl_->offscreen ? impl_->targetW : engine_.screenWidth;
    int h = impl_ && impl_->offscreen ? impl_->targetH : engine_.screenHeight;
    if (px.empty() || w <= 0 || h <= 0) {
        engine::LogError("Screenshot " + path + ": nothing drawn to save");
        return false;
    }
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque
    // GL rows run bottom to top; images top to bottom.
    int stride = w * 4;
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data() + static_cast<std::size_t>(h - 1) * stride, -stride)) {
        engine::LogError("Screenshot " + path + ": cannot write the file");
        return false;
    }
    engine::Log("Screenshot saved to " + path);
    return true;
}

void GlRenderer::EndFrame() {
    ++framesDrawn_;
    if (!impl_) return;
    Impl& im = *impl_;
    stats_ = {};
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    int w = std::max(engine_.screenWidth, 1), h = std::max(engine_.screenHeight, 1);
    if (im.offscreen) im.EnsureTarget(w, h);
    // Read again only when the scene's settings change, so a bad value is logged once.
    if (!im.haveSettings || im.lastSettings != engine_.sceneSettings) {
        im.lastSettings = engine_.sceneSettings;
        im.settings = RenderSettings::FromScene(engine_.sceneSettings);
        im.haveSettings = true;
    }
    const RenderSettings& rs = im.settings;

    CollectScene(engine_, im.scene, rs.greybox);
    im.order.resize(im.scene.items.size());
    for (std::uint32_t k = 0; k < im.order.size(); ++k) im.order[k] = k;
    std::sort(im.order.begin(), im.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const MeshId &x = im.scene.items[a].mesh, &y = im.scene.items[b].mesh;
        return x.kind != y.kind ? x.kind < y.kind : x.key < y.key;
    });
    stats_.gatherMs = ms(Clock::now() - start);

    glFrontFace(GL_CW);  // outward faces turn clockwise on screen with this projection
    glCullFace(GL_BACK);

    std::vector<Camera*> cams = Camera::allCameras();
    stats_.cameras = static_cast<int>(cams.size());

    // Shadow map from the sun, around the main (or first) camera.
    bool shadowsReady = false;
    Mat4 lightVP;
    const Camera* focus = Camera::main();
    if (!focus && !cams.empty()) focus = cams.front();
    if (focus && im.shadowFbo && im.scene.sun.shadows && !im.scene.items.empty()) {
        constexpr float kRadius = 45, kDepth = 160;
        Vec3 centre = focus->transform().position() + focus->transform().forward() * (kRadius * 0.7f);
        lightVP = SunViewProj(im.scene.sun.direction, centre, kRadius, kDepth, Impl::kShadowSize);
        glBindFramebuffer(GL_FRAMEBUFFER, im.shadowFbo);
        glViewport(0, 0, Impl::kShadowSize, Impl::kShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(im.shadow);
        glUniformMatrix4fv(im.sLightVP, 1, GL_FALSE, lightVP.m);
        im.DrawBatches(im.order, true, false, framesDrawn_, stats_);
        glDisable(GL_POLYGON_OFFSET_FILL);
        shadowsReady = true;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, im.offscreen ? im.targetFbo : 0);
    glViewport(0, 0, w, h);
    if (cams.empty()) {
        // Nothing looks at the scene (menus): a plain backdrop under the UI.
        glClearColor(0.08f, 0.09f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t c = 0; c < cams.size(); ++c)
        im.DrawCamera(*cams[c], c == 0, rs, shadowsReady, lightVP, framesDrawn_, stats_);
    {
        const auto ui = Clock::now();
        im.DrawUi(w, h, stats_);
        stats_.gatherMs += ms(Clock::now() - ui);  // mostly building the UI's triangles on the CPU
    }

    // Meshes no longer drawn (destroyed objects, edited meshes) give their memory back.
    if (framesDrawn_ % 120 == 0)
        for (auto it = im.meshes.begin(); it != im.meshes.end();) {
            if (it->second.lastUsed + 240 < framesDrawn_) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = im.meshes.erase(it);
            } else {
                ++it;
            }
        }

    if (GLenum err = glGetError(); err != GL_NO_ERROR && !im.glErrorLogged) {
        im.glErrorLogged = true;
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%x", err);
        engine::LogError(std::string("Renderer: OpenGL reported error ") + buf + " while drawing a frame");
    }
    for (const Shot& s : im.shots)
        if (s.frame == framesDrawn_) SavePng(s.path);
    if (finishEachFrame) glFinish();
    stats_.endFrameMs = ms(Clock::now() - start);
}

}  // namespace render
