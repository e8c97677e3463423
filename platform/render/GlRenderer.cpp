#include "GlRenderer.h"

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
#include <unordered_map>

#include "Camera.h"
#include "Culling.h"
#include "FxDraw.h"
#include "GlApi.h"
#include "GlProgram.h"
#include "Graphics.h"
#include "Models.h"
#include "Occlusion.h"
#include "RenderSettings.h"
#include "SceneDraw.h"
#include "Shaders.h"
#include "StaticShadows.h"
#include "Surfaces.h"
#include "Textures.h"
#include "TimeOfDay.h"
#include "UiDraw.h"
#include "UiPictures.h"
#include "platform/engine/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace render {

using engine::Mat4;
using engine::Vec3;

namespace {

// Marks the key of a mesh folded from several still ones (beside the collider meshes' bit 63).
constexpr std::uint64_t kMergedMeshBit = 1ULL << 62;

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
    o[0] = r.x / radius;
    o[4] = r.y / radius;
    o[8] = r.z / radius;
    o[12] = -cr / radius;
    o[1] = u.x / radius;
    o[5] = u.y / radius;
    o[9] = u.z / radius;
    o[13] = -cu / radius;
    o[2] = 2 * f.x / depth;
    o[6] = 2 * f.y / depth;
    o[10] = 2 * f.z / depth;
    o[14] = -2 * cf / depth - 1;
    o[3] = 0;
    o[7] = 0;
    o[11] = 0;
    o[15] = 1;
    return m;
}

std::uint64_t Hash(const MeshId& id) {
    return (static_cast<std::uint64_t>(id.kind) << 56) ^ (static_cast<std::uint64_t>(id.detail) << 48) ^
           id.key * 0x9E3779B97F4A7C15ULL;
}

}  // namespace

namespace {

// Once a process: a renderer made again (tests, a context lost) takes the same layers.
std::shared_future<std::vector<std::vector<std::uint8_t>>> PaintedSurfaces() {
    static std::shared_future<std::vector<std::vector<std::uint8_t>>> once =
        std::async(std::launch::async, [] { return PaintTextureLayers(); }).share();
    return once;
}

}  // namespace

// Kept out of the anonymous namespace: the renderer's state holds them.
namespace gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, cbo = 0;  // cbo: colours per vertex, when the mesh has them
    // Number of indices, not of triangles.
    GLsizei count = 0;
    bool cull = true;  // primitives are closed and wound outward; user meshes draw both sides
    // Frame number of the last request through Mesh; EndFrame frees entries that have gone
    // unrequested for more than 240 frames.
    long long lastUsed = 0;
    bool failed = false;  // bad data: logged once, skipped
    Bounds bounds;        // in the mesh's own space
};

struct Instance {
    float model[16];
    float color[4];
    float emissive[4];
    float occlusion[8];  // ambient light left at the shape's corners (1: open)
};

// A screenshot to be taken when framesDrawn_ equals `frame`; the first drawn frame is number 1.
struct Shot {
    std::string path;
    long long frame;
};

// The lit program's uniform locations (two programs share the names).
struct LitProgram {
    GLuint id = 0;
    GLint viewProj = -1, shadowMatrix = -1, sunDir = -1, sunColor = -1, ambient = -1, fogColor = -1, fog = -1,
          camPos = -1, twoSided = -1, shadow = -1, detail = -1, texScale = -1, groundLight = -1, haze = -1,
          exposure = -1, shadowTexel = -1, sky = -1, horizon = -1, waves = -1, flash = -1, flashColor = -1,
          groundShade = -1, groundBox = -1;
    bool Build(const char* defines, const char* name);
};

bool LitProgram::Build(const char* defines, const char* name) {
    const std::string fragment = std::string(shaders::kTone) + shaders::kLitFrag;
    id = BuildGlProgram(shaders::kLitVert, fragment.c_str(), name, defines);
    if (!id) return false;
    viewProj = glGetUniformLocation(id, "uViewProj");
    shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
    sunDir = glGetUniformLocation(id, "uSunDir");
    sunColor = glGetUniformLocation(id, "uSunColor");
    ambient = glGetUniformLocation(id, "uAmbient");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fog = glGetUniformLocation(id, "uFog");
    camPos = glGetUniformLocation(id, "uCameraPos");
    twoSided = glGetUniformLocation(id, "uTwoSided");
    shadow = glGetUniformLocation(id, "uShadow");
    detail = glGetUniformLocation(id, "uDetail");
    texScale = glGetUniformLocation(id, "uTexScale[0]");
    groundLight = glGetUniformLocation(id, "uGroundLight");
    haze = glGetUniformLocation(id, "uHaze");
    exposure = glGetUniformLocation(id, "uExposure");
    shadowTexel = glGetUniformLocation(id, "uShadowTexel");
    sky = glGetUniformLocation(id, "uSky");
    horizon = glGetUniformLocation(id, "uHorizon");
    waves = glGetUniformLocation(id, "uWaves");
    flash = glGetUniformLocation(id, "uFlash");
    flashColor = glGetUniformLocation(id, "uFlashColor");
    groundShade = glGetUniformLocation(id, "uGroundShade");
    groundBox = glGetUniformLocation(id, "uGroundBox");
    return true;
}

}  // namespace gl

using gl::GpuMesh;
using gl::Instance;
using gl::LitProgram;
using gl::Shot;

struct GlRenderer::Impl {
    engine::Engine& engine;
    // The UI's program is built at once (the first menu frame needs it); the scene's programs when
    // a camera first draws.
    GLuint shadow = 0, sky = 0, ui = 0, presentPlain = 0, presentFxaa = 0;
    LitProgram litShadowed, litSoft, litPlain, water, walls, wallsShadowed, wallsSoft, ground, groundShadowed,
        groundSoft;
    bool sceneProgramsTried = false, sceneProgramsOk = false;
    GLuint emptyVao = 0, instanceVbo = 0, uiVao = 0, uiVbo = 0, atlasTex = 0, surfaceTex = 0, picturesTex = 0;
    float texScale[kTextureLayers] = {};
    // The sun's shadow map of this frame, and the kept one holding only the casters that stay put;
    // each frame starts from a copy of the kept one when something moving casts into it.
    static constexpr int kShadowSize = 1024;
    GLuint shadowFbo = 0, shadowTex = 0, keptFbo = 0, keptTex = 0;
    bool shadowTexturesMade = false;
    StaticShadows staticShadows;
    bool keptValid = false;
    Vec3 keptCentre, keptSunDir;
    Mat4 keptLightVP;
    GLuint targetFbo = 0, targetColor = 0, targetDepth = 0;
    int targetW = 0, targetH = 0;
    // The 3D view at the graphics level's render scale (or for FXAA), shown on the screen after.
    GLuint viewFbo = 0, viewColor = 0, viewDepth = 0;
    int viewW = 0, viewH = 0;
    bool viewBroken = false;  // incomplete here: logged once, the view is drawn straight to the screen
    GraphicsOptions graphics;
    bool offscreen = false;
    bool worldOnly = false;  // the town alone: no UI and no gun in hand (the level selection's pictures)
    std::uint64_t atlasVersion = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    SceneDraw scene;
    std::vector<GpuMesh*> itemMesh;  // per scene item; nullptr when it cannot be drawn
    std::vector<Bounds> itemBounds;  // per scene item, world space
    FxPass fx;
    std::vector<Instance> instances;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> list, held, dynamicCasters, inShadowMap, waterList, wallList, wallShadowedList,
        groundList, groundShadowedList;
    std::vector<float> itemDistance;
    OcclusionBake occlusion;
    std::vector<OcclusionBake::Shape> shapes;
    const std::vector<CornerLight>* itemLight = nullptr;  // per scene item, this frame
    std::vector<StaticShadows::Caster> casters;
    std::vector<std::uint32_t> casterItem;
    FontAtlas atlas;
    // The UI's pictures: a 1 x 1 texture until the first picture is placed (most screens have none).
    UiPictures pictures;
    std::uint64_t picturesVersion = 0;
    std::string picturesScene;  // the scene whose screens the pictures were read for
    UiBuilder uiBuilder{atlas, &pictures};
    std::vector<Shot> shots;
    bool glErrorLogged = false;
    nlohmann::json lastSettings;
    RenderSettings settings;
    bool haveSettings = false;
    GLint sLightVP = -1, kInvVP = -1, kCamPos = -1, kSky = -1, kHorizon = -1, kSunDir = -1, kSunColor = -1,
          kClouds = -1, kDetail = -1, kCloudColor = -1, kExposure = -1, iScreen = -1, iAtlas = -1, iPictures = -1,
          pPlainScene = -1, pFxaaScene = -1, pFxaaTexel = -1;
    std::string lastTimeOfDayError;
    // The detail each person (by its Figure) or prop (by its renderer) was last drawn at.
    struct DetailState {
        Detail level = Detail::Full;
        long long frame = -1;
    };
    std::unordered_map<const void*, DetailState> details;
    // Swaps the models seen small from `cam` for their coarse builds, and leaves out the specks.
    void ChooseDetails(const std::vector<Camera*>& cams, float viewPixels, long long frame, GlRenderer::Stats& stats);
    // Scene meshes that have held still, by source: what they were drawn with and for how long.
    struct StillState {
        MeshId mesh;
        Mat4 model;
        int frames = 0;
        long long seen = 0;
    };
    std::unordered_map<const void*, StillState> still;
    std::vector<int> itemStill;  // per scene item: frames a merged group's members have held still
    void MergeStill(long long frame, GlRenderer::Stats& stats);
    GpuMesh Upload(const MeshData& data, bool cull, long long frame);
    // LONGSHOT_FRAME_STAGES: wait for the GPU after each stage and charge the time to it.
    bool stageTiming = false;
    std::chrono::steady_clock::time_point stageMark;
    GlRenderer::Stats* stageStats = nullptr;
    void Mark(int stage) {
        if (!stageTiming || !stageStats) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        stageStats->stageMs[stage] += std::chrono::duration<double, std::milli>(now - stageMark).count();
        stageMark = now;
    }

    explicit Impl(engine::Engine& e) : engine(e), painting(PaintedSurfaces()) {}
    bool Init();
    bool SceneProgramsReady();
    void MakeShadowTextures();
    void MakeSurfaceTextures();
    // The houses' and the ground's programs, built when a view first shows either (a scene
    // without them, a test's or a menu's, never compiles them).
    bool wallProgramsTried = false, groundProgramsTried = false;
    bool wallsOk = true;  // false: no walls' program here, and houses draw whole with the rest
    void EnsureWallPrograms();
    void EnsureGroundPrograms();
    // The ground's shade under trees and at the foot of walls, baked again when the terrain or
    // what stands on it changes (a scene loaded); 0 until the first bake.
    void UpdateGroundShade(physics::PhysicsWorld* world);
    GLuint groundShadeTex = 0;
    std::uint64_t groundShadeKey = 0;
    float groundBox[4] = {0, 0, 1, 1};  // the shade's corner (x, z) and 1 / its size
    // The surfaces are painted on a worker from the start (about 50 ms), so neither the first menu
    // frame nor a mission's waits for them; until they are uploaded every surface draws plain.
    std::shared_future<std::vector<std::vector<std::uint8_t>>> painting;
    void Release();
    GpuMesh* Mesh(const DrawItem& item, long long frame);
    void EnsureTarget(int w, int h);
    // The view's own framebuffer at w x h; false when this GL cannot make one.
    bool EnsureView(int w, int h);
    // Shows the view's texture on the bound framebuffer (w x h), FXAA'd when asked.
    void PresentView(int w, int h, bool fxaa, GlRenderer::Stats& stats);
    void DrawBatches(const std::vector<std::uint32_t>& order, bool shadowPass, bool transparent, GLint twoSided,
                     GlRenderer::Stats& stats);
    // The shadow map for this frame around `focus`; false when there is none.
    bool DrawShadows(const Camera& focus, Mat4& shadowMatrix, GLuint& texture, GlRenderer::Stats& stats);
    // `shadowBox`: what the shadow map covers (only what it touches reads it); null without shadows.
    void DrawCamera(const Camera& cam, bool first, const RenderSettings& rs, GLuint shadowTexture,
                    const Mat4& shadowMatrix, const Frustum* shadowBox, GlRenderer::Stats& stats);
    void DrawUi(int w, int h, GlRenderer::Stats& stats);
};

bool GlRenderer::Impl::Init() {
    ui = BuildGlProgram(shaders::kUiVert, shaders::kUiFrag, "UI");
    if (!ui) return false;
    iScreen = glGetUniformLocation(ui, "uScreen");
    iAtlas = glGetUniformLocation(ui, "uAtlas");
    iPictures = glGetUniformLocation(ui, "uPictures");

    // Meshes without colours per vertex read this: white, open to the sky.
    glVertexAttrib4f(10, 1, 1, 1, 1);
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(32));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTex);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);

    glGenTextures(1, &picturesTex);
    glBindTexture(GL_TEXTURE_2D, picturesTex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return true;
}

bool GlRenderer::Impl::SceneProgramsReady() {
    if (sceneProgramsTried) return sceneProgramsOk;
    sceneProgramsTried = true;
    bool litOk = litShadowed.Build("#define SHADOWED 1\n", "scene") && litPlain.Build("", "scene (unshadowed)");
    // Without these the scene still draws: hard shadow edges, plain water.
    if (!litSoft.Build("#define SHADOWED 1\n#define SOFT 1\n", "scene (soft shadows)")) litSoft = litShadowed;
    if (!water.Build("#define WATER 1\n", "water")) water = litPlain;
    shadow = BuildGlProgram(shaders::kShadowVert, shaders::kShadowFrag, "shadow");
    const std::string skyFragment = std::string(shaders::kTone) + shaders::kSkyFrag;
    sky = BuildGlProgram(shaders::kSkyVert, skyFragment.c_str(), "sky");
    presentPlain = BuildGlProgram(shaders::kPresentVert, shaders::kPresentFrag, "view");
    presentFxaa = BuildGlProgram(shaders::kPresentVert, shaders::kPresentFrag, "view (FXAA)", "#define FXAA 1\n");
    fx.Init();  // without it the effects are not drawn; the scene still is
    sceneProgramsOk = litOk && shadow && sky;
    if (!sceneProgramsOk) {
        engine::LogError("Renderer: the scene's programs cannot be built here; only the UI is drawn");
        return false;
    }
    sLightVP = glGetUniformLocation(shadow, "uLightViewProj");
    kInvVP = glGetUniformLocation(sky, "uInvViewProj");
    kCamPos = glGetUniformLocation(sky, "uCameraPos");
    kSky = glGetUniformLocation(sky, "uSky");
    kHorizon = glGetUniformLocation(sky, "uHorizon");
    kSunDir = glGetUniformLocation(sky, "uSunDir");
    kSunColor = glGetUniformLocation(sky, "uSunColor");
    kClouds = glGetUniformLocation(sky, "uClouds");
    kDetail = glGetUniformLocation(sky, "uDetail");
    kCloudColor = glGetUniformLocation(sky, "uCloudColor");
    kExposure = glGetUniformLocation(sky, "uExposure");
    if (presentPlain) pPlainScene = glGetUniformLocation(presentPlain, "uScene");
    if (presentFxaa) {
        pFxaaScene = glGetUniformLocation(presentFxaa, "uScene");
        pFxaaTexel = glGetUniformLocation(presentFxaa, "uTexel");
    }
    MakeShadowTextures();
    return true;
}

void GlRenderer::Impl::MakeSurfaceTextures() {
    // One array, a layer per surface, mipmapped so the grain fades into its average with distance
    // instead of shimmering; anisotropic where the GL offers it, so
    // streets and roofs seen at a slant stay sharp. Greys that multiply the colour (the terrain's
    // layer holds three of them): no sRGB needed.
    constexpr int n = kSurfaceTextureSize;
    glGenTextures(1, &surfaceTex);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, n, n, kTextureLayers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::vector<std::vector<std::uint8_t>>& painted = painting.get();
    for (int l = 0; l < kTextureLayers; ++l) {
        const std::vector<std::uint8_t>& px = painted[static_cast<std::size_t>(l)];
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, l, n, n, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        texScale[l] = 1.0f / SurfaceRepeat(l == kTerrainLayer ? Surface::Terrain : static_cast<Surface>(l));
    }
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // The nearest mip, filtered within it: blending two mips cost quest 1 another 2 to 3 ms a frame on
    // the software rasteriser, for a change hardly seen.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Not on a software rasteriser: there it made quest 9's hillside frame 14 times slower.
    ApplyAnisotropy(GL_TEXTURE_2D_ARRAY, 4);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void GlRenderer::Impl::EnsureWallPrograms() {
    if (wallProgramsTried) return;
    wallProgramsTried = true;
    // Without them the houses' walls keep their grain but show no windows.
    wallsOk = walls.Build("#define WALLS 1\n", "walls") &&
              wallsShadowed.Build("#define SHADOWED 1\n#define WALLS 1\n", "walls (shadowed)") &&
              wallsSoft.Build("#define SHADOWED 1\n#define SOFT 1\n#define WALLS 1\n", "walls (soft shadows)");
}

void GlRenderer::Impl::EnsureGroundPrograms() {
    if (groundProgramsTried) return;
    groundProgramsTried = true;
    // Without them the ground has no shade under trees and along walls.
    if (!ground.Build("#define GROUND 1\n", "ground")) ground = litPlain;
    if (!groundShadowed.Build("#define SHADOWED 1\n#define GROUND 1\n", "ground (shadowed)"))
        groundShadowed = litShadowed;
    if (!groundSoft.Build("#define SHADOWED 1\n#define SOFT 1\n#define GROUND 1\n", "ground (soft shadows)"))
        groundSoft = litSoft;
}

void GlRenderer::Impl::UpdateGroundShade(physics::PhysicsWorld* world) {
    // The terrain: the widest item drawn as ground.
    std::size_t terrain = scene.items.size();
    float widest = 0;
    for (std::size_t k = 0; k < scene.items.size() && k < itemMesh.size(); ++k)
        if (scene.items[k].surface == -2 && itemMesh[k]) {
            const Vec3 e = itemBounds[k].extents;
            if (e.x * e.z > widest) {
                widest = e.x * e.z;
                terrain = k;
            }
        }
    if (terrain == scene.items.size()) return;
    auto isCrown = [](const DrawItem& d) {
        return d.mesh.kind == MeshKind::Model && d.modelName &&
               (d.modelName->rfind("tree.", 0) == 0 || d.modelName->rfind("bush.", 0) == 0);
    };
    auto isFoot = [](const DrawItem& d, const Bounds& b) {
        return d.mesh.kind == MeshKind::Box && !d.viewModel && d.castShadows && d.color.a >= 0.999f &&
               b.extents.y >= 0.25f && std::min(b.extents.x, b.extents.z) >= 0.15f;
    };
    // The streets: flat asphalt boxes, whose edges wear the grass beside them to dirt.
    auto isPath = [](const DrawItem& d, const Bounds& b) {
        return d.mesh.kind == MeshKind::Box && d.surface == static_cast<std::int8_t>(Surface::Asphalt) &&
               b.extents.y < 0.25f;
    };
    // What the shade depends on, cheaply: the terrain's mesh, and where its trees and boxes stand.
    std::uint64_t key = scene.items[terrain].mesh.key * 0x9E3779B97F4A7C15ull;
    for (std::size_t k = 0; k < scene.items.size() && k < itemMesh.size(); ++k) {
        const DrawItem& d = scene.items[k];
        if (!itemMesh[k] || !(isCrown(d) || isFoot(d, itemBounds[k]) || isPath(d, itemBounds[k]))) continue;
        const Vec3 c = itemBounds[k].centre;
        const auto at = static_cast<std::uint64_t>(std::lround(c.x * 4) * 73856093 ^ std::lround(c.z * 4) * 19349663);
        key = (key ^ at) * 0x100000001B3ull;
    }
    if (key == groundShadeKey && groundShadeTex) return;
    groundShadeKey = key;
    const Bounds& t = itemBounds[terrain];
    GroundShadeArea area;
    area.size = 2 * std::max(t.extents.x, t.extents.z);
    area.minX = t.centre.x - area.size / 2;
    area.minZ = t.centre.z - area.size / 2;
    area.texels = 1024;  // 0.6 m a texel over the town's 600 m
    std::vector<GroundDisc> crowns;
    std::vector<GroundFootprint> feet, paths;
    for (std::size_t k = 0; k < scene.items.size() && k < itemMesh.size(); ++k) {
        const DrawItem& d = scene.items[k];
        if (!itemMesh[k]) continue;
        const Bounds& b = itemBounds[k];
        if (isCrown(d)) {
            crowns.push_back({b.centre.x, b.centre.z, std::max(b.extents.x, b.extents.z)});
        } else if (isPath(d, b)) {
            paths.push_back({b.centre.x - b.extents.x, b.centre.z - b.extents.z, b.centre.x + b.extents.x,
                             b.centre.z + b.extents.z});
        } else if (isFoot(d, b)) {
            // Only what stands on the ground: a parapet on a roof shades no grass.
            const Vec3 foot{b.centre.x, b.centre.y - b.extents.y + 0.3f, b.centre.z};
            physics::RaycastHit hit;
            const physics::RayQuery down{foot, Vec3{0, -1, 0}, 1.0f, physics::kDefaultRaycastLayers,
                                         physics::QueryTriggers::Ignore};
            if (world && !world->Raycast(down, &hit)) continue;
            feet.push_back({b.centre.x - b.extents.x, b.centre.z - b.extents.z, b.centre.x + b.extents.x,
                            b.centre.z + b.extents.z});
        }
    }
    const std::vector<std::uint8_t> open = BakeGroundShade(area, crowns, feet), worn = BakeGroundWear(area, paths);
    std::vector<std::uint8_t> shade(open.size() * 2);
    for (std::size_t i = 0; i < open.size(); ++i) {
        shade[i * 2] = open[i];
        shade[i * 2 + 1] = worn[i];
    }
    if (!groundShadeTex) glGenTextures(1, &groundShadeTex);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, groundShadeTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, area.texels, area.texels, 0, GL_RG, GL_UNSIGNED_BYTE, shade.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    groundBox[0] = area.minX;
    groundBox[1] = area.minZ;
    groundBox[2] = groundBox[3] = 1.0f / area.size;
}

void GlRenderer::Impl::MakeShadowTextures() {
    shadowTexturesMade = true;
    bool complete = true;
    for (auto [fbo, tex] : {std::pair<GLuint*, GLuint*>{&shadowFbo, &shadowTex}, {&keptFbo, &keptTex}}) {
        glGenTextures(1, tex);
        glBindTexture(GL_TEXTURE_2D, *tex);
        // Unsigned ints: the type GL ES takes for 24-bit depth.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamped, not bordered (GL ES has no border colour): the shader reads outside the map as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, *fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, *tex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);  // glDrawBuffer is desktop only
        glReadBuffer(GL_NONE);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::LogWarning("Renderer: no shadow map on this GPU; drawing without shadows");
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteFramebuffers(1, &keptFbo);
        shadowFbo = keptFbo = 0;
    }
}

void GlRenderer::Impl::Release() {
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.cbo) glDeleteBuffers(1, &m.cbo);
    }
    meshes.clear();
    fx.Release();
    for (GLuint p : {litShadowed.id, litSoft.id, litPlain.id, water.id, walls.id, wallsShadowed.id, wallsSoft.id,
                     ground.id, groundShadowed.id, groundSoft.id, shadow, sky, ui, presentPlain, presentFxaa})
        if (p && glIsProgram(p)) glDeleteProgram(p);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &uiVbo);
    glDeleteTextures(1, &atlasTex);
    glDeleteTextures(1, &picturesTex);
    if (surfaceTex) glDeleteTextures(1, &surfaceTex);
    if (groundShadeTex) glDeleteTextures(1, &groundShadeTex);
    if (shadowTexturesMade) {
        glDeleteTextures(1, &shadowTex);
        glDeleteTextures(1, &keptTex);
    }
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (keptFbo) glDeleteFramebuffers(1, &keptFbo);
    if (targetFbo) glDeleteFramebuffers(1, &targetFbo);
    if (targetColor) glDeleteRenderbuffers(1, &targetColor);
    if (targetDepth) glDeleteRenderbuffers(1, &targetDepth);
    if (viewFbo) glDeleteFramebuffers(1, &viewFbo);
    if (viewColor) glDeleteTextures(1, &viewColor);
    if (viewDepth) glDeleteRenderbuffers(1, &viewDepth);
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
        case MeshKind::Box:
            data = MakeBox();
            break;
        case MeshKind::Sphere:
            data = MakeSphere();
            break;
        case MeshKind::Capsule:
            data = MakeCapsule(static_cast<float>(item.mesh.key) / 10.0f);
            break;
        case MeshKind::Cylinder:
            data = MakeCylinder();
            break;
        case MeshKind::Plane:
            data = MakePlane();
            break;
        case MeshKind::Quad:
            data = MakeQuad();
            break;
        case MeshKind::Model:
            if (!item.modelName || !MakeModel(*item.modelName, data, static_cast<ModelDetail>(item.mesh.detail))) {
                engine::LogError("Renderer: there is no model named '" + (item.modelName ? *item.modelName : "") + "'");
                GpuMesh bad;
                bad.failed = true;
                bad.lastUsed = frame;
                meshes.emplace(h, bad);
                return nullptr;
            }
            break;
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
            // The ground's grass, rock and dirt per corner, for the terrain's blended texture.
            if (item.surface == -2) data.colors = TerrainVertexColours(*item.positions, *item.indices);
            break;
        }
    }
    if (data.indices.empty()) {  // a coarse build with nothing left at its size: nothing to draw
        GpuMesh none;
        none.failed = true;
        none.lastUsed = frame;
        meshes.emplace(h, none);
        return nullptr;
    }
    return &meshes.emplace(h, Upload(data, cull, frame)).first->second;
}

GpuMesh GlRenderer::Impl::Upload(const MeshData& data, bool cull, long long frame) {
    GpuMesh m;
    m.cull = cull;
    m.lastUsed = frame;
    m.count = static_cast<GLsizei>(data.indices.size());
    m.bounds = Bounds::Of(data.vertices, 6);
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
    if (data.colors.size() == data.vertexCount() * 4 && !data.colors.empty()) {
        glGenBuffers(1, &m.cbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.cbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.colors.size() * sizeof(float)), data.colors.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 2; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return m;
}

void GlRenderer::Impl::MergeStill(long long frame, GlRenderer::Stats& stats) {
    // Scene meshes of the town (roofs, the streets' marks) each took a call of their own for a
    // handful of triangles. Those that have held still for a moment are folded, by what they are
    // drawn with and where they stand, into one mesh per group and neighbourhood.
    constexpr int kStillFrames = 30;
    constexpr float kCell = 200, kLargest = 40;  // metres: the groups' cells; terrain-sized meshes stay alone
    struct Candidate {
        std::uint64_t group;
        std::uint32_t item;
    };
    std::vector<Candidate> found;
    itemStill.assign(itemMesh.size(), 0);
    for (std::uint32_t k = 0; k < itemMesh.size(); ++k) {
        const DrawItem& d = scene.items[k];
        if (!itemMesh[k] || d.mesh.kind != MeshKind::Custom || d.viewModel || !d.source || d.color.a < 0.999f ||
            !d.positions || !d.indices)
            continue;
        StillState& st = still[d.source];
        if (st.mesh == d.mesh && engine::SameBits(st.model.m, d.model.m)) {
            ++st.frames;
        } else {
            st.mesh = d.mesh;
            st.model = d.model;
            st.frames = 0;
        }
        st.seen = frame;
        const Bounds& b = itemBounds[k];
        if (st.frames < kStillFrames || std::max({b.extents.x, b.extents.y, b.extents.z}) > kLargest) continue;
        auto bits = [](float f) {
            std::uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return static_cast<std::uint64_t>(u);
        };
        std::uint64_t g = 1469598103934665603ULL;
        for (std::uint64_t v :
             {static_cast<std::uint64_t>(d.surface + 8), static_cast<std::uint64_t>(d.castShadows),
              static_cast<std::uint64_t>(d.layer), bits(d.emissive.r), bits(d.emissive.g), bits(d.emissive.b),
              static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(b.centre.x / kCell))),
              static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(b.centre.z / kCell)))})
            g = (g ^ v) * 1099511628211ULL;
        found.push_back({g, k});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.group < b.group; });
    std::vector<const DrawItem*> members;
    for (std::size_t i = 0; i < found.size();) {
        std::size_t j = i;
        while (j < found.size() && found[j].group == found[i].group) ++j;
        if (j - i >= 2) {
            // The merged mesh is named by what went into it, so an unchanged group reuses it.
            std::uint64_t key = found[i].group;
            members.clear();
            for (std::size_t m = i; m < j; ++m) {
                const DrawItem& d = scene.items[found[m].item];
                members.push_back(&d);
                key = (key ^ d.mesh.key) * 1099511628211ULL;
                for (float f : d.model.m) {
                    std::uint32_t u;
                    std::memcpy(&u, &f, sizeof u);
                    key = (key ^ u) * 1099511628211ULL;
                }
                for (float f : {d.color.r, d.color.g, d.color.b}) {
                    std::uint32_t u;
                    std::memcpy(&u, &f, sizeof u);
                    key = (key ^ u) * 1099511628211ULL;
                }
            }
            const MeshId id{MeshKind::Custom, kMergedMeshBit | (key >> 1), 0};
            const std::uint64_t h = Hash(id);
            GpuMesh* merged = nullptr;
            if (auto it = meshes.find(h); it != meshes.end()) {
                merged = it->second.failed ? nullptr : &it->second;
                it->second.lastUsed = frame;
            } else {
                MeshData data;
                std::string error;
                if (MergeFlatItems(members, data, error)) {
                    merged = &meshes.emplace(h, Upload(data, false, frame)).first->second;
                } else {
                    GpuMesh bad;  // its members draw one by one, as before
                    bad.failed = true;
                    bad.lastUsed = frame;
                    meshes.emplace(h, bad);
                }
            }
            if (merged) {
                // The first member carries the whole group; the others are not drawn apart.
                DrawItem& first = scene.items[found[i].item];
                first.mesh = id;
                first.model = Mat4{};
                first.color = {1, 1, 1, 1};
                first.positions = nullptr;
                first.indices = nullptr;
                itemMesh[found[i].item] = merged;
                itemBounds[found[i].item] = merged->bounds;
                int held = std::numeric_limits<int>::max();
                for (std::size_t m = i; m < j; ++m)
                    held = std::min(held, still[scene.items[found[m].item].source].frames);
                itemStill[found[i].item] = held;
                for (std::size_t m = i + 1; m < j; ++m) itemMesh[found[m].item] = nullptr;
                stats.merged += static_cast<int>(j - i);
            }
        }
        i = j;
    }
    if (frame % 120 == 0)
        for (auto it = still.begin(); it != still.end();)
            it = it->second.seen + 240 < frame ? still.erase(it) : std::next(it);
}

void GlRenderer::Impl::ChooseDetails(const std::vector<Camera*>& cams, float viewPixels, long long frame,
                                     GlRenderer::Stats& stats) {
    // Each camera's eye and view; a thing takes the size it shows at in the camera that sees it
    // largest (the bullet camera closing on a target while the player's view is far away).
    struct Eye {
        Vec3 at;
        float tanHalf;
    };
    std::vector<Eye> eyes;
    eyes.reserve(cams.size());
    for (const Camera* c : cams)
        eyes.push_back({c->transform().position(),
                        std::tan(std::clamp(c->fieldOfView, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad)});
    for (std::size_t k = 0; k < itemMesh.size(); ++k) {
        DrawItem& d = scene.items[k];
        if (d.mesh.kind != MeshKind::Model || d.viewModel || !itemMesh[k]) continue;
        DetailState& st = details[d.figure ? d.figure : d.source];
        if (st.frame != frame) {
            float pixels = 0;
            for (const Eye& eye : eyes) {
                if (d.figure) {
                    pixels = std::max(pixels, ProjectedPixels(d.figureHeight, (d.figureCentre - eye.at).magnitude(),
                                                              eye.tanHalf, viewPixels));
                } else {
                    const Bounds& b = itemBounds[k];
                    const float size = 2 * std::max({b.extents.x, b.extents.y, b.extents.z});
                    pixels = std::max(pixels, ProjectedPixels(size, b.DistanceTo(eye.at), eye.tanHalf, viewPixels));
                }
            }
            st.level = ChooseDetail(pixels, st.level, d.figure == nullptr);
            st.frame = frame;
        }
        if (st.level == Detail::Hidden) {
            itemMesh[k] = nullptr;
            ++stats.hidden;
        } else if (st.level == Detail::Coarse) {
            d.mesh.detail = static_cast<std::uint8_t>(ModelDetail::Coarse);
            itemMesh[k] = Mesh(d, frame);  // null when nothing of it is left at that size
            ++stats.coarse;
        }
    }
    if (frame % 120 == 0)
        for (auto it = details.begin(); it != details.end();)
            it = it->second.frame + 240 < frame ? details.erase(it) : std::next(it);
}

// Makes the offscreen framebuffer on first use and gives it new storage when the size changes. It
// leaves that framebuffer bound; EndFrame binds its target again before drawing.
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

bool GlRenderer::Impl::EnsureView(int w, int h) {
    if (viewBroken || !presentPlain) return false;
    if (viewFbo && w == viewW && h == viewH) return true;
    if (!viewFbo) {
        glGenFramebuffers(1, &viewFbo);
        glGenTextures(1, &viewColor);
        glGenRenderbuffers(1, &viewDepth);
    }
    viewW = w;
    viewH = h;
    glBindTexture(GL_TEXTURE_2D, viewColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Filtered: scaling the view up blends neighbouring texels instead of showing blocks.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, viewDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, viewFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, viewDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::LogWarning("Renderer: no framebuffer for a scaled view here; drawing the view at full size");
        viewBroken = true;
        return false;
    }
    return true;
}

void GlRenderer::Impl::PresentView(int w, int h, bool fxaa, GlRenderer::Stats& stats) {
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (fxaa && presentFxaa) {
        glUseProgram(presentFxaa);
        glUniform1i(pFxaaScene, 0);
        glUniform2f(pFxaaTexel, 1.0f / static_cast<float>(viewW), 1.0f / static_cast<float>(viewH));
    } else {
        glUseProgram(presentPlain);
        glUniform1i(pPlainScene, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, viewColor);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

// Draws the instances listed in `ord` (same meshes next to each other), one instanced call per mesh.
void GlRenderer::Impl::DrawBatches(const std::vector<std::uint32_t>& ord, bool shadowPass, bool transparent,
                                   GLint twoSided, GlRenderer::Stats& stats) {
    std::size_t i = 0;
    bool cullOn = true;
    glEnable(GL_CULL_FACE);
    if (twoSided >= 0) glUniform1i(twoSided, 0);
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
                in.color[0] = d.color.r;
                in.color[1] = d.color.g;
                in.color[2] = d.color.b;
                in.color[3] = d.color.a;
                in.emissive[0] = d.emissive.r;
                in.emissive[1] = d.emissive.g;
                in.emissive[2] = d.emissive.b;
                // Houses laid as plain walls where there is no walls' program (the others then
                // draw their sides as well).
                const int code = !wallsOk && IsWallCode(d.surface) ? d.surface - 16 : d.surface;
                in.emissive[3] = surfaceTex && d.surface != -3 ? static_cast<float>(code) : -1.0f;
                if (itemLight && ord[j] < itemLight->size())
                    std::copy((*itemLight)[ord[j]].begin(), (*itemLight)[ord[j]].end(), in.occlusion);
                else
                    std::fill(std::begin(in.occlusion), std::end(in.occlusion), 1.0f);
                instances.push_back(in);
            }
            ++j;
        }
        std::size_t count = instances.size() - begin;
        GpuMesh* m = count ? itemMesh[ord[i]] : nullptr;
        if (m) {
            if (m->cull != cullOn) {
                cullOn = m->cull;
                if (cullOn)
                    glEnable(GL_CULL_FACE);
                else
                    glDisable(GL_CULL_FACE);
                if (twoSided >= 0) glUniform1i(twoSided, cullOn ? 0 : 1);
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
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(96));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(112));
            // The terrain gives way to what lies flush on it (the quay, yards, plazas): without the
            // nudge the two fight over the same depth and flicker through a scope at range.
            const bool nudge = !shadowPass && first.surface == -2;
            if (nudge) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(1.0f, 2.0f);
            }
            glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
            if (nudge) glDisable(GL_POLYGON_OFFSET_FILL);
            ++stats.drawCalls;
            stats.triangles += static_cast<long long>(m->count / 3) * static_cast<long long>(count);
            if (!shadowPass) stats.instances += static_cast<int>(count);
        }
        instances.resize(begin);
        i = j;
    }
    glBindVertexArray(0);
}

bool GlRenderer::Impl::DrawShadows(const Camera& focus, Mat4& shadowMatrix, GLuint& texture, GlRenderer::Stats& stats) {
    if (!shadowFbo || !scene.sun.shadows || scene.items.empty()) return false;
    // 90 m across, from a little behind the eye to 76 m ahead of it; the kept map is drawn again
    // when that centre has moved more than a step (the eye walked, or the view turned far enough).
    constexpr float kRadius = 45, kDepth = 160, kStep = 2.5f;
    Vec3 centre = focus.transform().position() + focus.transform().forward() * (kRadius * 0.7f);
    casters.clear();
    casterItem.clear();
    for (std::uint32_t k : order) {
        const DrawItem& d = scene.items[k];
        if (!itemMesh[k] || !d.castShadows) continue;
        casters.push_back({d.source, d.mesh, &d.model, k < itemStill.size() ? itemStill[k] : 0});
        casterItem.push_back(k);
    }
    staticShadows.Observe(casters);
    Vec3 sunDir = scene.sun.direction;
    bool moved =
        !keptValid || (centre - keptCentre).magnitude() > kStep || (sunDir - keptSunDir).sqrMagnitude() > 1e-10f;
    auto depthPass = [&](GLuint fbo, bool clear) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        if (clear) glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(shadow);
        glUniformMatrix4fv(sLightVP, 1, GL_FALSE, keptLightVP.m);
        DrawBatches(list, true, false, -1, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
    };
    if (moved || staticShadows.stale()) {
        keptCentre = centre;
        keptSunDir = sunDir;
        keptLightVP = SunViewProj(sunDir, centre, kRadius, kDepth, kShadowSize);
        staticShadows.Rebuild();
        Frustum light(keptLightVP);
        list.clear();
        for (std::size_t i = 0; i < casters.size(); ++i)
            if (staticShadows.kept(i) && light.Intersects(itemBounds[casterItem[i]])) list.push_back(casterItem[i]);
        depthPass(keptFbo, true);
        keptValid = true;
        ++stats.shadowRebuilds;
    }
    Frustum light(keptLightVP);
    list.clear();
    for (std::size_t i = 0; i < casters.size(); ++i)
        if (!staticShadows.kept(i) && light.Intersects(itemBounds[casterItem[i]])) list.push_back(casterItem[i]);
    stats.movingCasters = static_cast<int>(list.size());
    // Shadow-map texture space is the sun's clip space moved from [-1, 1] to [0, 1].
    Mat4 bias;
    bias.m[0] = bias.m[5] = bias.m[10] = 0.5f;
    bias.m[12] = bias.m[13] = bias.m[14] = 0.5f;
    shadowMatrix = bias * keptLightVP;
    if (list.empty()) {
        texture = keptTex;
        return true;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo);
    glBlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    depthPass(shadowFbo, false);
    texture = shadowTex;
    return true;
}

namespace {

// Each mesh's instances nearest first, so the depth test turns away the fragments hidden behind
// them. The meshes keep their order (primitives before the scene's own meshes): the town's boxes
// then cover most of the terrain before it is drawn, and where a street lies flush on the ground
// the street wins the tie as it always has.
void SortNearFirst(std::vector<std::uint32_t>& list, const std::vector<DrawItem>& items,
                   const std::vector<float>& distance) {
    // Expects equal meshes next to each other. Distances 9 and 4 for two boxes followed by 7 for a
    // sphere become 4, 9, 7: the sphere stays behind although it is nearer than the second box.
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t j = i;
        while (j < list.size() && items[list[j]].mesh == items[list[i]].mesh) ++j;
        std::sort(list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(j),
                  [&](std::uint32_t a, std::uint32_t b) { return distance[a] < distance[b]; });
        i = j;
    }
}

// The scene's colours as the shaders take them: in linear light. The sky's and the fog's are put
// through the inverse of the tone curve, so the sky shows on screen as the scene gave it and the far
// hills fade into exactly that colour.
struct Look {
    Vec3 sun, ambient, ground, fog, sky, horizon, clouds;
};

Vec3 Linear(const engine::Color& c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

float UntoneChannel(float y, float exposure) {
    // The curve (2.51x^2 + 0.03x) / (2.43x^2 + 0.59x + 0.14) = y, solved for x; y of the gamma-2
    // decoded colour, kept short of the curve's top.
    y = std::clamp(y, 0.0f, 0.98f);
    float a = 2.51f - 2.43f * y, b = 0.03f - 0.59f * y, c = -0.14f * y;
    float x = (-b + std::sqrt(std::max(b * b - 4 * a * c, 0.0f))) / (2 * a);
    return x / std::max(exposure, 1e-3f);
}

Vec3 Untoned(const engine::Color& c, float exposure) {
    return {UntoneChannel(c.r * c.r, exposure), UntoneChannel(c.g * c.g, exposure), UntoneChannel(c.b * c.b, exposure)};
}

Look LookOf(const RenderSettings& rs, const Sun& sun) {
    Look l;
    const float si = std::max(sun.intensity, 0.0f);
    l.sun = Linear(sun.color) * (si * 1.25f);
    l.ambient = Linear(rs.ambient);
    // The ground sends back a share of the sky's light, tinted warm.
    l.ground = Vec3{l.ambient.x * 0.55f, l.ambient.y * 0.5f, l.ambient.z * 0.42f};
    l.fog = Untoned(rs.fogColor, rs.exposure);
    l.sky = Untoned(rs.skyColor, rs.exposure);
    l.horizon = Untoned(rs.horizonColor, rs.exposure);
    l.clouds = Untoned(rs.cloudColor, rs.exposure) * (0.45f + 0.55f * std::min(si, 1.0f));
    return l;
}

}  // namespace

void GlRenderer::Impl::DrawCamera(const Camera& cam, bool first, const RenderSettings& rs, GLuint shadowTexture,
                                  const Mat4& shadowMatrix, const Frustum* shadowBox, GlRenderer::Stats& stats) {
    Mat4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    Vec3 camPos = cam.transform().position();
    glClear(first ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);
    if (!sceneProgramsOk) return;
    fx.Collect(engine, cam);  // before the scene: a muzzle flash lights it
    // What this camera draws: its layers, inside its view, and short of the fog's end (beyond it
    // everything is the fog's colour).
    float fogSpan = std::max(rs.fogEnd - rs.fogStart, 1e-3f);
    float fogGone = rs.fog ? rs.fogStart + fogSpan : std::numeric_limits<float>::infinity();
    Frustum frustum(vp);
    list.clear();
    held.clear();
    bool isMain = &cam == Camera::main();
    for (std::uint32_t k : order) {
        const DrawItem& item = scene.items[k];
        if (!itemMesh[k]) continue;
        if (item.viewModel) {
            if (isMain && !worldOnly) held.push_back(k);
            continue;
        }
        int layer = item.layer;
        if (layer >= 0 && layer <= 31 && !((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u)) continue;
        const Bounds& b = itemBounds[k];
        float d = b.DistanceTo(camPos);
        if (d > fogGone || !frustum.Intersects(b)) {
            ++stats.culled;
            continue;
        }
        itemDistance[k] = d;
        list.push_back(k);
    }
    SortNearFirst(list, scene.items, itemDistance);
    // Things wholly outside the shadow map would read "lit" at every fragment: they skip the lookup.
    // (The terrain gives way to what lies flush on it by its depth nudge, whatever the order.)
    inShadowMap.clear();
    if (shadowTexture && shadowBox) {
        std::size_t kept = 0;
        for (std::uint32_t k : list) {
            if (shadowBox->Intersects(itemBounds[k]))
                inShadowMap.push_back(k);
            else
                list[kept++] = k;
        }
        list.resize(kept);
    }
    stats.shadowReceivers = static_cast<int>(inShadowMap.size());
    // The water has a program of its own, so its waves cost only the water's pixels.
    waterList.clear();
    for (std::vector<std::uint32_t>* from : {&list, &inShadowMap}) {
        std::size_t kept = 0;
        for (std::uint32_t k : *from) {
            if (scene.items[k].surface == -3)
                waterList.push_back(k);
            else
                (*from)[kept++] = k;
        }
        from->resize(kept);
    }
    // So have the houses' walls: their windows cost only their own pixels. A house is drawn twice,
    // its sides by the walls' program and its roof and floor with the rest (each program's vertex
    // shader drops the other's faces), so no pixel of a flat roof pays for windows it has none of.
    wallList.clear();
    wallShadowedList.clear();
    for (auto [from, to] : {std::pair{&list, &wallList}, std::pair{&inShadowMap, &wallShadowedList}})
        for (std::uint32_t k : *from)
            if (surfaceTex && IsWallCode(scene.items[k].surface)) to->push_back(k);
    if (!wallList.empty() || !wallShadowedList.empty()) EnsureWallPrograms();
    if (!wallsOk) {
        wallList.clear();
        wallShadowedList.clear();
    }
    // And the terrain, once its shade is baked.
    groundList.clear();
    groundShadowedList.clear();
    for (auto [from, to] : {std::pair{&list, &groundList}, std::pair{&inShadowMap, &groundShadowedList}}) {
        if (!groundShadeTex) break;
        std::size_t kept = 0;
        for (std::uint32_t k : *from) {
            if (scene.items[k].surface == -2)
                to->push_back(k);
            else
                (*from)[kept++] = k;
        }
        from->resize(kept);
    }

    if (!groundList.empty() || !groundShadowedList.empty()) EnsureGroundPrograms();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    const Look look = LookOf(rs, scene.sun);
    auto setLit = [&](const LitProgram& p, const Mat4& viewProj, bool fog) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
        const Sun& sun = scene.sun;
        glUniform3f(p.sunDir, sun.direction.x, sun.direction.y, sun.direction.z);
        glUniform3f(p.sunColor, look.sun.x, look.sun.y, look.sun.z);
        glUniform3f(p.ambient, look.ambient.x, look.ambient.y, look.ambient.z);
        glUniform3f(p.groundLight, look.ground.x, look.ground.y, look.ground.z);
        glUniform3f(p.fogColor, look.fog.x, look.fog.y, look.fog.z);
        glUniform3f(p.fog, 1.0f / fogSpan, -rs.fogStart / fogSpan, rs.fog && fog ? 1.0f : 0.0f);
        glUniform4f(p.haze, 1.0f / std::max(rs.hazeDistance, 1.0f), rs.haze, 1.0f / std::max(rs.hazeHeight, 1.0f),
                    0.0f);
        glUniform1f(p.exposure, rs.exposure);
        glUniform3f(p.camPos, camPos.x, camPos.y, camPos.z);
        glUniform1i(p.shadow, 1);
        glUniform2f(p.shadowTexel, 1.0f / kShadowSize, 1.0f / kShadowSize);
        glUniform1i(p.detail, 2);
        glUniform1fv(p.texScale, kTextureLayers, texScale);
        const FxBatch::Light& flash = fx.light();
        glUniform4f(p.flash, flash.position.x, flash.position.y, flash.position.z, flash.range);
        glUniform3f(p.flashColor, flash.color.x, flash.color.y, flash.color.z);
        if (p.groundShade >= 0) {
            glUniform1i(p.groundShade, 3);
            glUniform4fv(p.groundBox, 1, groundBox);
        }
        if (p.waves >= 0) {
            glUniform3f(p.sky, look.sky.x, look.sky.y, look.sky.z);
            glUniform3f(p.horizon, look.horizon.x, look.horizon.y, look.horizon.z);
            glUniform2f(p.waves, static_cast<float>(std::fmod(engine.time.time(), 3600.0)),
                        graphics.waves ? 0.22f : 0.0f);
        }
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaceTex);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, groundShadeTex);
    glActiveTexture(GL_TEXTURE0);
    const LitProgram& shadowed = graphics.softShadows ? litSoft : litShadowed;
    const LitProgram& wallsInShadowMap = graphics.softShadows ? wallsSoft : wallsShadowed;
    const LitProgram& groundInShadowMap = graphics.softShadows ? groundSoft : groundShadowed;
    // The solid things the shadow map reaches are the ones near the eye (the roof underfoot, the
    // next street): drawn first, the depth test then turns away what they hide before it is shaded.
    // Drawn after the rest, quest 1's roof was shaded over the walls and ground behind it, about
    // 2.5 ms a frame on the software rasteriser. See-through things keep far to near.
    auto drawWith = [&](const std::vector<std::uint32_t>& items, const LitProgram& p, bool transparent) {
        if (items.empty()) return;
        setLit(p, vp, true);
        DrawBatches(items, false, transparent, p.twoSided, stats);
    };
    auto drawNear = [&](bool transparent) { drawWith(inShadowMap, shadowed, transparent); };
    auto drawScene = [&](bool transparent) {
        if (!transparent) {
            drawNear(false);
            Mark(4);
        }
        setLit(litPlain, vp, true);
        DrawBatches(list, false, transparent, litPlain.twoSided, stats);
        if (!transparent) Mark(2);
        drawWith(waterList, water, transparent);
        drawWith(wallList, walls, transparent);
        drawWith(wallShadowedList, wallsInShadowMap, transparent);
        drawWith(groundList, ground, transparent);
        drawWith(groundShadowedList, groundInShadowMap, transparent);
        if (!transparent) Mark(3);
        if (transparent) drawNear(true);
    };
    drawScene(false);
    if (first) {
        // Sky: a gradient from the horizon up, behind everything, where nothing solid was drawn.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(sky);
        Mat4 inv = vp.inverse();
        glUniformMatrix4fv(kInvVP, 1, GL_FALSE, inv.m);
        glUniform3f(kCamPos, camPos.x, camPos.y, camPos.z);
        glUniform3f(kSky, look.sky.x, look.sky.y, look.sky.z);
        glUniform3f(kHorizon, look.horizon.x, look.horizon.y, look.horizon.z);
        const Sun& sun = scene.sun;
        glUniform3f(kSunDir, sun.direction.x, sun.direction.y, sun.direction.z);
        glUniform3f(kSunColor, look.sun.x, look.sun.y, look.sun.z);
        glUniform3f(kCloudColor, look.clouds.x, look.clouds.y, look.clouds.z);
        glUniform1f(kExposure, rs.exposure);
        // The clouds drift with the game's clock (a paused game holds them).
        const float drift = static_cast<float>(engine.time.time()) * 0.0015f;
        glUniform3f(kClouds, drift, drift * 0.4f, surfaceTex ? rs.clouds : 0.0f);
        glUniform1i(kDetail, 2);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        ++stats.drawCalls;
        glDepthFunc(GL_LESS);
        Mark(5);
    }
    // See-through things after the solid ones, blended, not hiding what is behind them.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawScene(true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats.drawCalls += fx.Draw(cam, vp);
    Mark(6);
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
    setLit(litPlain, heldVp, false);
    DrawBatches(held, false, false, litPlain.twoSided, stats);
    Mark(7);
}

void GlRenderer::Impl::DrawUi(int w, int h, GlRenderer::Stats& stats) {
    // The pictures belong to the screen that showed them: a mission does not carry the level
    // selection's 4 MB atlas along.
    if (engine.sceneName != picturesScene) {
        picturesScene = engine.sceneName;
        pictures.Clear();
    }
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
    if (picturesVersion != pictures.version()) {
        // The pictures are shown as they were taken: the UI writes its colours to the screen as
        // they are, so the texels go up unconverted.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, picturesTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        if (pictures.pixels().empty())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiPictures::kSize, UiPictures::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         pictures.pixels().data());
        picturesVersion = pictures.version();
        glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui);
    glUniform2f(iScreen, static_cast<float>(w), static_cast<float>(h));
    glUniform1i(iAtlas, 0);
    glUniform1i(iPictures, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picturesTex);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(UiVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    ++stats.drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------- the renderer

GlRenderer::GlRenderer(engine::Engine& e, bool windowed)
    : Renderer(e), impl_(std::make_unique<Impl>(e)), windowed_(windowed) {
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // A software rasteriser allocates and frees large vertex buffers on every draw. With the C
    // library's defaults the freed top of the heap went back to the kernel each time and came back
    // as fresh, zeroed pages on the next draw: about 1.5 s of system time in a 12 s mission and 2 to
    // 3 ms of its frame. Keeping up to 256 MB of freed heap (and big blocks on the heap, not mapped
    // one by one) costs nothing while it is not used.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    if (!impl_->Init()) {
        engine::LogError("Renderer: OpenGL 3.3 is not usable here; nothing will be drawn");
        impl_->Release();
        impl_.reset();
        return;
    }
    if (const char* env = std::getenv("LONGSHOT_FRAME_STAGES")) impl_->stageTiming = std::string(env) == "1";
    // For measuring: the 3D view's scale whatever the graphics level (0.25 to 1).
    if (const char* env = std::getenv("LONGSHOT_RENDER_SCALE")) {
        char* end = nullptr;
        float v = std::strtof(env, &end);
        if (end == env || *end || !(v > 0 && v <= 1))
            engine::LogError(std::string("LONGSHOT_RENDER_SCALE: \"") + env + "\" is not a number from 0.25 to 1");
        else
            SetRenderScaleOverride(v);
    }
    if (const char* env = std::getenv("LONGSHOT_WORLD_ONLY")) impl_->worldOnly = std::string(env) == "1";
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

// The context must still be current here, since Release makes GL calls.
GlRenderer::~GlRenderer() {
    if (impl_) impl_->Release();
}

const char* GlRenderer::StageName(int stage) {
    static const char* const kNames[Stats::kStages] = {"gather", "shadows", "opaque", "water_walls", "shadowed",
                                                       "sky",    "blended", "held",   "present",     "ui"};
    return stage >= 0 && stage < Stats::kStages ? kNames[stage] : "?";
}

bool GlRenderer::ok() const { return impl_ != nullptr; }

std::string GlRenderer::Describe() {
    // glGetString gives null when it fails, which would break the string building, hence the "?"
    // below.
    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string("OpenGL ") + (ver ? ver : "?") + " on " + (gpu ? gpu : "?");
}

void GlRenderer::UseOffscreenTarget() {
    if (impl_) impl_->offscreen = true;
}

// Returns four bytes per pixel, the bottom row first, or an empty vector when there is nothing to
// read. The offscreen size is that of the last target made, so it is 0 by 0 before the first
// frame.
std::vector<std::uint8_t> GlRenderer::ReadPixels() const {
    std::vector<std::uint8_t> out;
    if (!impl_) return out;
    int w = std::max(engine_.screenWidth, 1), h = std::max(engine_.screenHeight, 1);
    if (impl_->offscreen) {
        w = impl_->targetW;
        h = impl_->targetH;
    }
    if (w <= 0 || h <= 0) return out;
    // The cast comes first so that the product is worked out in size_t and not in int.
    out.resize(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->offscreen ? impl_->targetFbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

bool GlRenderer::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> px = ReadPixels();
    // Picks the size by the same rule as ReadPixels; the two must agree, or the rows would be read
    // at the wrong width.
    int w = impl_ && impl_->offscreen ? impl_->targetW : engine_.screenWidth;
    int h = impl_ && impl_->offscreen ? impl_->targetH : engine_.screenHeight;
    if (px.empty() || w <= 0 || h <= 0) {
        engine::LogError("Screenshot " + path + ": nothing drawn to save");
        return false;
    }
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque
    // GL rows run bottom to top; images top to bottom.
    int stride = w * 4;
    // Starts at the last row and steps backwards: for a 2 by 3 image the stride is 8, so rows are
    // taken from bytes 16, 8 and 0.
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
    im.stageStats = &stats_;
    im.stageMark = start;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    int w = std::max(engine_.screenWidth, 1), h = std::max(engine_.screenHeight, 1);
    if (im.offscreen) im.EnsureTarget(w, h);
    // Read again only when the scene's settings change, so a bad value is logged once.
    if (!im.haveSettings || im.lastSettings != engine_.sceneSettings) {
        im.lastSettings = engine_.sceneSettings;
        im.settings = RenderSettings::FromScene(engine_.sceneSettings);
        im.haveSettings = true;
    }
    im.graphics = CurrentGraphicsOptions();
    // The time of day: a TimeOfDay on an active object (a quest's zone), else the scene's own.
    std::string timeOfDay = im.settings.timeOfDay;
    if (auto tod = engine_.FindObjectOfType<TimeOfDay>()) {
        if (IsTimeOfDay(tod->preset)) {
            timeOfDay = tod->preset;
        } else if (im.lastTimeOfDayError != tod->preset) {
            im.lastTimeOfDayError = tod->preset;
            engine::LogError("TimeOfDay on " + tod->gameObject().name + ": \"" + tod->preset +
                             "\" is not \"day\", \"evening\" or \"overcast\"; showing the scene's own");
        }
    }
    RenderSettings rs = AtTimeOfDay(im.settings, timeOfDay);
    rs.fogStart *= im.graphics.fogDistance;
    rs.fogEnd *= im.graphics.fogDistance;

    std::vector<Camera*> cams = Camera::allCameras();
    stats_.cameras = static_cast<int>(cams.size());
    CollectScene(engine_, im.scene, im.settings.greybox);
    if (rs.sunElevation >= 0) {
        // The sun of this time of day: its height and light, on the scene sun's bearing.
        Vec3 d = im.scene.sun.direction;
        Vec3 flat{d.x, 0, d.z};
        flat = flat.sqrMagnitude() > 1e-6f ? flat.normalized() : Vec3{0.3f, 0, 0.5f}.normalized();
        const float el = rs.sunElevation * engine::Mathf::Deg2Rad;
        im.scene.sun.direction = (flat * std::cos(el) + Vec3{0, -std::sin(el), 0}).normalized();
        im.scene.sun.color = rs.sunColor;
        im.scene.sun.intensity = rs.sunIntensity;
    }
    // Meshes and their world boxes, only when some camera will look at them.
    bool drawScene = !cams.empty() && im.SceneProgramsReady();
    if (drawScene && !im.surfaceTex && im.painting.valid() &&
        im.painting.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        im.MakeSurfaceTextures();
    std::size_t n = drawScene ? im.scene.items.size() : 0;
    im.itemMesh.assign(n, nullptr);
    im.itemBounds.resize(n);
    im.itemDistance.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        if (GpuMesh* m = im.Mesh(im.scene.items[k], framesDrawn_)) {
            im.itemMesh[k] = m;
            im.itemBounds[k] = m->bounds.Transformed(im.scene.items[k].model);
        }
    // Corners of the shapes that stay put, darkened by what stands around them (once each).
    im.shapes.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const DrawItem& d = im.scene.items[k];
        const bool primitive = d.mesh.kind != MeshKind::Custom && !d.viewModel && im.itemMesh[k];
        // A model is not a unit box (its corners are no corners the shader can read), but it stands
        // in its neighbours' light as a box would.
        const bool model = d.mesh.kind == MeshKind::Model;
        im.shapes.push_back({d.source, &d.model, &im.itemBounds[k], primitive && !model,
                             primitive && d.castShadows && d.color.a >= 0.999f && d.surface != -3});
    }
    physics::PhysicsWorld* world = engine_.GetModule<physics::PhysicsWorld>();
    im.itemLight = &im.occlusion.Update(im.shapes, [world](Vec3 p) {
        physics::RaycastHit hit;
        const physics::RayQuery down{p, Vec3{0, -1, 0}, 1.0f, physics::kDefaultRaycastLayers,
                                     physics::QueryTriggers::Ignore};
        return world && world->Raycast(down, &hit) ? hit.distance : 2.0f;
    });
    stats_.occlusionBaked = im.occlusion.bakedLastFrame();
    if (drawScene) im.UpdateGroundShade(world);
    // Detail by size on screen (the scope's narrow view draws far people whole).
    const Camera* focus = Camera::main();
    if (!focus && !cams.empty()) focus = cams.front();
    const float scale = std::clamp(im.graphics.renderScale, 0.25f, 1.0f);
    const int vw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    const int vh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
    im.ChooseDetails(cams, static_cast<float>(vh), framesDrawn_, stats_);
    if (n) im.MergeStill(framesDrawn_, stats_);
    // Same meshes side by side, so each is one instanced call.
    im.order.resize(im.scene.items.size());
    for (std::uint32_t k = 0; k < im.order.size(); ++k) im.order[k] = k;
    std::sort(im.order.begin(), im.order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const MeshId &x = im.scene.items[a].mesh, &y = im.scene.items[b].mesh;
        return x.kind != y.kind ? x.kind < y.kind : x.key != y.key ? x.key < y.key : x.detail < y.detail;
    });
    stats_.gatherMs = ms(Clock::now() - start);
    im.Mark(0);

    glFrontFace(GL_CW);  // outward faces turn clockwise on screen with this projection
    glCullFace(GL_BACK);

    // Shadow map from the sun, around the main (or first) camera.
    GLuint shadowTexture = 0;
    Mat4 shadowMatrix;
    if (drawScene && focus && im.graphics.shadows && !im.DrawShadows(*focus, shadowMatrix, shadowTexture, stats_))
        shadowTexture = 0;
    Frustum shadowBox(im.keptLightVP);
    im.Mark(1);

    const GLuint screenFbo = im.offscreen ? im.targetFbo : 0;
    // The 3D view in a framebuffer of its own when it is drawn smaller than the screen or smoothed
    // after; the UI then goes over it on the screen at full size.
    const bool ownView =
        drawScene && (vw != w || vh != h || (im.graphics.fxaa && im.presentFxaa)) && im.EnsureView(vw, vh);
    stats_.viewWidth = ownView ? vw : w;
    stats_.viewHeight = ownView ? vh : h;
    glBindFramebuffer(GL_FRAMEBUFFER, ownView ? im.viewFbo : screenFbo);
    glViewport(0, 0, ownView ? vw : w, ownView ? vh : h);
    if (cams.empty()) {
        // Nothing looks at the scene (menus): a plain backdrop under the UI.
        glClearColor(0.08f, 0.09f, 0.11f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t c = 0; c < cams.size(); ++c)
        im.DrawCamera(*cams[c], c == 0, rs, shadowTexture, shadowMatrix, shadowTexture ? &shadowBox : nullptr, stats_);
    if (ownView) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
        im.PresentView(w, h, im.graphics.fxaa, stats_);
        im.Mark(8);
    }
    {
        const auto ui = Clock::now();
        if (!im.worldOnly) im.DrawUi(w, h, stats_);
        stats_.gatherMs += ms(Clock::now() - ui);  // mostly building the UI's triangles on the CPU
    }

    // Meshes no longer drawn (destroyed objects, edited meshes) give their memory back.
    if (framesDrawn_ % 120 == 0)
        for (auto it = im.meshes.begin(); it != im.meshes.end();) {
            if (it->second.lastUsed + 240 < framesDrawn_) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                if (it->second.cbo) glDeleteBuffers(1, &it->second.cbo);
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
    im.Mark(9);
    stats_.endFrameMs = ms(Clock::now() - start);
}

}  // namespace render
