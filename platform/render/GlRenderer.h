#pragma once
// The renderer, over OpenGL 3.3 core or GL ES 3.0 / WebGL 2 (one code path; the shaders in
// shaders/*.glsl take the version line for the context, GlProgram.h). Needs a current context when
// constructed and at every frame.
// Per camera (by depth): the scene lit by the sun (Lambert + hemisphere ambient per vertex, one
// shadow map, fog and haze), instanced per mesh, nearest meshes first, skipping what lies outside the
// view or past the fog's end; the water with its own program; then the sky where nothing was drawn.
// Light is added up in linear values and leaves through a tone curve (shaders/tone.glsl). At the
// graphics level's render scale below 1 (Graphics.h), or with FXAA, the 3D view is drawn into a
// texture of its own and then shown over the whole screen. Then the UI over everything in one draw,
// at the screen's own size. The shadow map keeps the casters that stay put between frames (StaticShadows.h) and draws
// only the moving ones each frame. Programs for the scene are built when a camera first draws, so
// a menu's first frame waits only for the UI's.
//
// LONGSHOT_SCREENSHOT=path.png,frame[;path2.png,frame2] writes what frame N (1 = the first drawn)
// showed to a PNG, for looking at runs on machines without a screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer.h"

namespace render {

class GlRenderer : public Renderer {
public:
    // `windowed`: frames go to the window's framebuffer (else call UseOffscreenTarget).
    GlRenderer(engine::Engine& e, bool windowed);
    ~GlRenderer() override;
    const char* name() const override { return "opengl"; }
    bool windowed() const override { return windowed_; }
    // False when the context could not build the programs (logged); frames then draw nothing.
    bool ok() const;
    // Version and device of the current context, for the log.
    static std::string Describe();

    // Draws into a framebuffer of the renderer's own, sized to the engine's screen (tests, benchmarks).
    void UseOffscreenTarget();
    // RGBA of the last frame's target, rows bottom to top.
    std::vector<std::uint8_t> ReadPixels() const;
    // Writes the target to a PNG (top row first, as images are viewed); false (logged) on failure.
    bool SavePng(const std::string& path) const;

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int instances = 0;
        long long triangles = 0;  // sent to the GPU this frame, every pass (shadows too)
        int uiVertices = 0;
        int culled = 0;                     // scene items a camera skipped (outside its view or past the fog)
        int coarse = 0;                     // models drawn with their coarse build (seen small)
        int hidden = 0;                     // props left out as specks
        int merged = 0;                     // still scene meshes drawn folded into merged ones
        int shadowRebuilds = 0;             // the kept shadow map drawn again this frame (0 or 1)
        int movingCasters = 0;              // casters drawn into this frame's shadow map over the kept one
        int shadowReceivers = 0;            // items the last camera drew that the shadow map reaches
        int viewWidth = 0, viewHeight = 0;  // what the 3D view was drawn at (the render scale's share)
        int occlusionBaked = 0;             // shapes whose corner occlusion was worked out this frame
        double gatherMs = 0;                // CPU: collecting the draw list, sorting it, building the UI
        double endFrameMs = 0;              // the whole draw, the GPU's share too when finishEachFrame is set
        // With LONGSHOT_FRAME_STAGES=1 (measuring only: the GPU is waited for after each stage, so
        // the stages no longer overlap), what each stage of the frame cost, GPU included; else 0.
        static constexpr int kStages = 10;
        double stageMs[kStages] = {};
    };
    static const char* StageName(int stage);
    // Wait for the GPU at the end of each frame, so endFrameMs holds the frame's whole drawing cost
    // (frame-time measurements; a software rasteriser does its work there).
    bool finishEachFrame = false;
    const Stats& lastStats() const { return stats_; }

    void EndFrame() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool windowed_;
    Stats stats_;
};

}  // namespace render
