/*
 * Runs the life of one mark: InitializeDecal fills in missing links and restarts the Fade routine,
 * which waits, lowers `alpha` frame by frame and gives up the holder.
 */
#include "platform/kit/DecalFader.h"

#include "platform/kit/ObjectPool.h"

namespace kit {

void DecalFader::Awake() {
    if (!myTransform) myTransform = transform().ref();
    // Taken from the parent at that moment; moving the decal later does not change it.
    if (!parentObjTransform && transform().parent()) parentObjTransform = transform().parent()->ref();
}

void DecalFader::InitializeDecal() {
    Awake();
    alpha = 1;
    StopRoutine("Fade");
    // An inactive object has its alpha reset but starts no fade.
    if (gameObject().activeInHierarchy()) StartRoutine(Fade(), "Fade");
}

engine::Routine DecalFader::Fade() {
    co_await engine::Wait(lifetime);
    while (alpha > 0) {
        alpha = fadeTime > 0 ? std::max(0.0f, alpha - time().deltaTime() / fadeTime) : 0;
        co_await engine::NextFrame();
    }
    // Falls back to the decal itself when no holder is linked.
    engine::GameObject& holder = parentObjTransform ? parentObjTransform->gameObject() : gameObject();
    if (auto pool = ObjectPool::Find())
        pool->Recycle(holder);
    else
        holder.SetActive(false);
}

void DecalFader::Describe(engine::Describer<DecalFader>& d) {
    d.field("lifetime", &DecalFader::lifetime);
    d.field("fadeTime", &DecalFader::fadeTime);
    d.field("alpha", &DecalFader::alpha);
    d.field("myTransform", &DecalFader::myTransform);
    d.field("parentObjTransform", &DecalFader::parentObjTransform);
    d.op("InitializeDecal", &DecalFader::InitializeDecal);
}

}  // namespace kit
