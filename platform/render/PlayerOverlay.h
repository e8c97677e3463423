#pragma once
// What the renderer draws over the scene for the player, under the HUD: the scope's mask and the
// fade to black.
//
//   who                      calls
//   kit::PlayerController    implements PlayerOverlaySource (its sights and death fade)
//   render::UiBuilder        reads the first active, enabled source each frame
#include "platform/engine/Engine.h"

namespace render {

struct PlayerOverlay {
    bool scopeMask = false;
    float fade = 0;  // 0 clear, 1 black
};

// Implemented by the player's component that owns the view; the renderer asks it each frame.
class PlayerOverlaySource {
public:
    virtual ~PlayerOverlaySource() = default;
    virtual PlayerOverlay Overlay() const = 0;
};

// The overlay of the first active, enabled source in the scene; none gives a clear view.
inline PlayerOverlay CurrentPlayerOverlay(const engine::Engine& e) {
    for (engine::GameObject* o : e.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (auto* src = dynamic_cast<const PlayerOverlaySource*>(c.get()); src && c->isActiveAndEnabled())
                return src->Overlay();
    }
    return {};
}

}  // namespace render
