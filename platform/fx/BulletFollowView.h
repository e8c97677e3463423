#pragma once
// The view that rides with a flying bullet: when the bullet starts it makes a camera of higher
// depth than the main one (so it draws on top), keeps it `offset` behind and beside the bullet in
// the bullet's own frame, looking at it, and removes it when the sequence ends. The sequence ends
// when the bullet goes (destroyed or switched off) or after `maxDuration` seconds of game time;
// then `onSequenceEnd` is called once (the scene points it at the bullet camera's end operation).
#include "platform/engine/Engine.h"

namespace fx {

class BulletFollowView : public engine::Component {
    LS_COMPONENT(BulletFollowView)
public:
    engine::Vec3 offset{0.25f, 0.12f, -0.9f};
    float depth = 10;
    float fieldOfView = 50;
    float maxDuration = 30;
    engine::OpBinding onSequenceEnd;
    engine::Ref<engine::GameObject> viewObj;  // the camera object while it lives
    bool ended = false;

    void EndSequence();

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(engine::Describer<BulletFollowView>& d);

private:
    float startTime_ = 0;
    bool started_ = false;
};

}  // namespace fx
