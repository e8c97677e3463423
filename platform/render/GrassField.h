#pragma once
// Tufts of grass on the bare ground about the main camera: patches of the "grass.tufts" model laid
// on a grid of cells round the eye, each where a ray down meets the ground object itself (not a
// street, a roof or a wall standing on it). The patches are placed again only when the eye moves
// into another cell, so most frames they stand still (and keep out of the moving shadow casters:
// they cast none). Each cell gets its own turn and offset from its place, so a patch looks the same
// whenever it comes back.
#include <climits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace render {

class GrassField : public engine::Component {
    LS_COMPONENT(GrassField)
public:
    float radius = 22;              // metres round the eye that have grass
    float cell = 4;                 // metres a patch covers
    std::string ground = "Ground";  // the name of the object the grass grows on
    float maxEyeHeight = 45;        // higher above the ground than this, the tufts are too small to see

    void Update() override;
    static void Describe(engine::Describer<GrassField>& d);
    // Patches standing now (for checks).
    int patchesShown() const { return shown_; }

private:
    void Lay(engine::Vec3 eye);
    std::vector<engine::Ref<engine::GameObject>> patches_;
    int cellX_ = INT_MIN, cellZ_ = INT_MIN;
    int shown_ = 0;
};

}  // namespace render
