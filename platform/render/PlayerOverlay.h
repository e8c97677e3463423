#pragma once
// What the renderer draws over the scene for the player, under the HUD: the scope's mask, the red
// edge of being hurt and the fade to black.
//
//   who                      calls
//   kit::PlayerController    implements PlayerOverlaySource (its sights and death fade)
//   render::UiBuilder        reads the first active, enabled source each frame
#include "platform/engine/Engine.h"

namespace render {

// The sight picture of a gun aimed without a scope: the rear notch and front post of iron sights,
// or a reflex sight's lit dot in its window; or a photo camera's finder (its frame's corners).
enum class OpenSight { None, Iron, RedDot, Viewfinder };

struct PlayerOverlay {
    bool scopeMask = false;
    float fade = 0;  // 0 clear, 1 black
    float hurt = 0;  // 0 none, 1 a fresh heavy hit: how strongly the screen's edge glows red
    OpenSight openSight = OpenSight::None;
};

// The radius in pixels of the scope's clear round view on a screen `screenHeight` pixels high.
inline float ScopeViewRadius(float screenHeight) { return screenHeight * 0.46f; }

// Implemented by the player's component that owns the view; the renderer asks it each frame.
class PlayerOverlaySource {
public:
    virtual ~PlayerOverlaySource() = default;
    virtual PlayerOverlay Overlay() const = 0;
};

// The overlay of the first active, enabled source in the scene; none gives a clear view. Asked
// every drawn frame, so it goes through the engine's index of components by class, not the town.
inline PlayerOverlay CurrentPlayerOverlay(const engine::Engine& e) {
    for (const auto& src : e.FindObjectsOfType<PlayerOverlaySource>())
        if (auto* c = dynamic_cast<const engine::Component*>(src.get()); c && c->isActiveAndEnabled())
            return src->Overlay();
    return {};
}

}  // namespace render
