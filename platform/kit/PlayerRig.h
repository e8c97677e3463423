#pragma once
// The rig that holds the player's parts: the camera object (parent of the main camera, carries the
// look controller), the player object, the weapons object and the main camera object. Movement
// modes that carry the whole player take these four.
#include "platform/engine/Engine.h"

namespace kit {

class PlayerRig : public engine::Component {
    LS_COMPONENT(PlayerRig)
public:
    engine::Ref<engine::GameObject> cameraObj;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<engine::GameObject> mainCameraObj;

    static void Describe(engine::Describer<PlayerRig>& d);
};

}  // namespace kit
