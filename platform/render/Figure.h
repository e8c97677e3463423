#pragma once
// Dresses a figure built of part objects (Head, Neck, Torso with ArmUpperL/R and their ArmLowerL/R,
// Legs with LegL and LegR) in rounded parts from Models.h when it starts: a head with a face, hair
// and brows, a shaped torso, limbs, hands, knees and shoes, and what its role wears and carries. The
// shirt, sleeves and trousers keep the colours the parts already have (the level chooses them); the
// rest (skin, hair, style, hats, gear) follows from `seed`, so the same person looks the same every
// time. Colliders, names and the parts' places stay as they are: hits and animation see the figure
// they always saw. Whatever it adds carries only a MeshRenderer, so a body left behind copies it.
#include <string>

#include "platform/engine/Engine.h"

namespace render {

class Figure : public engine::Component {
    LS_COMPONENT(Figure)
public:
    // "guard", "hunter", "civilian", "target", "boss", "rival", "photo", "dealer", "buyer"; any other
    // (or none) dresses as a plain townsman.
    std::string role;
    // "slim", "broad", "tall", "short", or "" for an average build. Height itself is the figure's
    // scale (the level sets it with the navigation agent's offset); tall and short also change girth.
    std::string build;
    // Chooses skin, hair, hats and the like; 0 takes one from the object's name.
    int seed = 0;

    void Start() override;
    // Dresses now (Start does it once; again is harmless: what was added is reused).
    void Dress();
    static void Describe(engine::Describer<Figure>& d);

private:
    bool dressed_ = false;
};

}  // namespace render
