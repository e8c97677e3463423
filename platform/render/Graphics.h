#pragma once
// The player's graphics setting: Low, Medium or High, each a set of what the renderer draws. It is
// process-wide like the UI's text scale: the settings page puts it in force at once and the renderer
// reads it every frame.
//
//   Low:    the 3D view at half the screen's size, scaled up; no shadow map; fog a little nearer.
//   Medium: the 3D view at 75 %, one filtered shadow lookup, waves on the water.
//   High:   full size, soft shadow edges, FXAA, waves.
// The UI is always drawn at the screen's own size, so text stays sharp at every level.
#include <optional>
#include <string>

namespace render {

enum class GraphicsLevel { Low = 0, Medium = 1, High = 2 };

struct GraphicsOptions {
    float renderScale = 1;     // the 3D view's size as a share of the screen's, 0.25 .. 1
    bool shadows = true;       // the sun's shadow map
    bool softShadows = false;  // several lookups per fragment for a soft edge
    bool fxaa = false;         // anti-aliasing of the 3D view's edges after it is drawn
    bool waves = true;         // moving waves and the sun's glint on water (else a flat sheen)
    float fogDistance = 1;     // the scene's fog start and end are multiplied by this
};

GraphicsOptions OptionsFor(GraphicsLevel level);
// "Low", "Medium", "High".
const char* GraphicsLevelName(GraphicsLevel level);
std::optional<GraphicsLevel> GraphicsLevelFromName(const std::string& name);

// What a fresh install starts with: Medium on the desktop, Low in the browser (phones' browsers
// draw with little to spare).
GraphicsLevel DefaultGraphicsLevel();

// The level in force (the default until set), and the options the renderer uses. The render scale
// can be set apart from the level (LONGSHOT_RENDER_SCALE for measuring); 0 keeps the level's.
void SetGraphicsLevel(GraphicsLevel level);
GraphicsLevel CurrentGraphicsLevel();
void SetRenderScaleOverride(float scale);
GraphicsOptions CurrentGraphicsOptions();

// While a scene is only a dimmed backdrop behind a menu: its view at no more than kBackdropScale of
// the screen (soft as well as cheap), without shadows or anti-aliasing, whatever the level.
inline constexpr float kBackdropScale = 0.5f;
void SetBackdropLimit(bool on);

}  // namespace render
