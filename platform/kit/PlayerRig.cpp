/*
 * Registers the rig's four object references by name; the rig has no behaviour of its own here.
 */
#include "platform/kit/PlayerRig.h"

namespace kit {

void PlayerRig::Describe(engine::Describer<PlayerRig>& d) {
    d.field("cameraObj", &PlayerRig::cameraObj);
    d.field("playerObj", &PlayerRig::playerObj);
    d.field("weaponObj", &PlayerRig::weaponObj);
    d.field("mainCameraObj", &PlayerRig::mainCameraObj);
}

}  // namespace kit
