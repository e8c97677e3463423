/*
 * Shows the video plane each time the component is enabled and lets one of two coroutines take it
 * down after logoDelay. The static allowLogo picks the path: with the logo, the main canvas stays
 * hidden until the wait ends; without it, the canvas is up at once and only the plane lingers.
 */
#include "frontend/vidmngr.h"

#include "rules/SavedKeys.h"

namespace frontend {

bool vidmngr::allowLogo = true;

void vidmngr::Start() { ApplySoundSetting(gameObject()); }

void vidmngr::OnEnable() {
    Show(videoPlane, true);
    if (allowLogo) {
        Show(maincam, true);
        Show(mainCanvas, false);
        StartRoutine(ShowLogo(), "ShowLogo");
    } else {
        Show(mainCanvas, true);
        Show(maincam, false);
        StartRoutine(HidePlane(), "HidePlane");
    }
}

engine::Routine vidmngr::ShowLogo() {
    co_await engine::Wait(logoDelay);
    Show(videoPlane, false);
    Show(mainCanvas, true);
    Show(maincam, false);
}

engine::Routine vidmngr::HidePlane() {
    co_await engine::Wait(logoDelay);
    Show(videoPlane, false);
    Show(maincam, false);
}

void vidmngr::Update() {
    // Scaled by the frame time, so the speed does not depend on the frame rate: a 0.02 s frame
    // turns it by -2 about z.
    if (loadingCircle) loadingCircle->transform().Rotate(engine::Vec3{0, 0, -100.0f * time().deltaTime()});
}

void vidmngr::SoundOn(int i) {
    SourceOn(gameObject()).enabled = i != 0;
    // Any nonzero i is stored as 1.
    rules::keys::Sound.Set(prefs(), i != 0 ? 1 : 0);
}

void vidmngr::Describe(engine::Describer<vidmngr>& d) {
    d.field("mainCanvas", &vidmngr::mainCanvas);
    d.field("maincam", &vidmngr::maincam);
    d.field("videoPlane", &vidmngr::videoPlane);
    d.field("logoDelay", &vidmngr::logoDelay);
    d.field("loadingCircle", &vidmngr::loadingCircle);
    d.op("SoundOn", &vidmngr::SoundOn);
}

}  // namespace frontend
