#pragma once
// Dresses an enemy figure in its faction's colours when it starts: the sleeves (upper arms) take
// the colour of the `AI`'s faction (1 friendly blue, 2 hostile red, 3 rival green, others grey), or
// of its shirt when a render::Figure dresses it by role;
// a living figure (one with an `AI`) also gets its NameTag.
#include "platform/engine/Engine.h"

namespace enemies {

class FigureLook : public engine::Component {
    LS_COMPONENT(FigureLook)
public:
    // -1: take the faction from the AI on this object (the dead body has none: it keeps its colours).
    int faction = -1;

    void Start() override;
    static engine::Color FactionColor(int faction);
    static void Describe(engine::Describer<FigureLook>& d) { d.field("faction", &FigureLook::faction); }
};

}  // namespace enemies
