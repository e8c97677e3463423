#include "frontend/MenuBackdrop.h"

#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

#include "platform/engine/SceneLoader.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"

namespace frontend {

MenuBackdrop::Pose MenuBackdrop::PoseAt(double seconds) const {
    // Eased both ways (a half cosine), so the camera slows to a stop at each end instead of turning
    // back with a jolt.
    double p = period > 1 ? period : 1;
    auto s = static_cast<float>(0.5 - 0.5 * std::cos(2 * engine::Mathf::PI * std::fmod(seconds, p) / p));
    return {engine::Vec3::Lerp(from, to, s), engine::Vec3::Lerp(lookFrom, lookTo, s)};
}

void MenuBackdrop::Start() {
    startTime_ = time().unscaledTimeAsDouble();
    startFrame_ = time().frameCount();
    Place();
    if (onlyWhenDrawn) {
        const render::Renderer* r = render::Renderer::Of(engine());
        if (!r || std::string(r->name()) == "null") return;
    }
    if (!engine::IsPlainAssetName(prefab)) {
        engine::LogError("MenuBackdrop: '" + prefab + "' is not a prefab name; the menu stands on its own colour");
        return;
    }
    wanted_ = true;
    loaded_ = std::make_shared<Loaded>();
    // The parse is kept for the process, so the build below (and a mission's later) finds it done.
    auto read = [work = loaded_, path = engine().assetsDir + "/prefabs/" + prefab + ".json"] {
        work->doc = engine::ReadJsonFileKept(path, work->error);
        work->done = true;
    };
    try {
        worker_ = std::make_shared<Worker>();
        worker_->thread = std::thread(read);
    } catch (const std::system_error& err) {
        // No thread to spare: read it here, after the first frame (a one-off pause, not a failure).
        engine::LogWarning(std::string("MenuBackdrop: no worker thread (") + err.what() +
                           "); the town is read on the main thread");
        readHere_ = std::move(read);
    }
}

void MenuBackdrop::Place() {
    if (!camera) return;
    Pose pose = PoseAt(time().unscaledTimeAsDouble() - startTime_);
    auto& t = camera->transform();
    t.SetPosition(pose.position);
    engine::Vec3 dir = pose.lookAt - pose.position;
    if (dir.sqrMagnitude() > 1e-6f) t.SetRotation(engine::Quat::LookRotation(dir.normalized()));
}

void MenuBackdrop::Update() {
    Place();
    // Not before the first menu frame has been shown.
    if (!wanted_ || built_ || time().frameCount() <= startFrame_ + 1) return;
    if (readHere_) {
        readHere_();
        readHere_ = nullptr;
    }
    if (!loaded_->done) return;
    built_ = true;
    if (!loaded_->doc) {
        engine::LogError("MenuBackdrop: the town '" + prefab + "' cannot be read (" + loaded_->error +
                         "); the menu stands on its own colour");
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    engine::SceneLoader loader(engine(), "MainMenu");
    if (!loader.BuildPrefab(prefab, &transform())) {
        engine::LogError("MenuBackdrop: the town '" + prefab +
                         "' could not be built; the menu stands on its own colour");
        return;
    }
    // Dimmed behind the menu, the town needs neither full detail nor shadows.
    render::SetBackdropLimit(true);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    engine::Log("Menu backdrop: the town built in " + std::to_string(ms.count()) + " ms");
}

MenuBackdrop::Worker::~Worker() {
    // The read takes a fraction of a second: a menu left (or a game quit) sooner waits for it, so
    // it never outlives what it writes to.
    if (thread.joinable()) thread.join();
}

void MenuBackdrop::OnDestroy() {
    if (built_) render::SetBackdropLimit(false);
}

void MenuBackdrop::Describe(engine::Describer<MenuBackdrop>& d) {
    d.field("prefab", &MenuBackdrop::prefab);
    d.field("camera", &MenuBackdrop::camera);
    d.field("from", &MenuBackdrop::from);
    d.field("to", &MenuBackdrop::to);
    d.field("lookFrom", &MenuBackdrop::lookFrom);
    d.field("lookTo", &MenuBackdrop::lookTo);
    d.field("period", &MenuBackdrop::period);
    d.field("onlyWhenDrawn", &MenuBackdrop::onlyWhenDrawn);
}

}  // namespace frontend
