#pragma once
// The town behind the main menu: the mission's own town prefab, brought in a frame after the menu
// first shows (its file is read and parsed on a worker meanwhile, so the first menu frame never
// waits for it), with the menu's camera drifting slowly along the harbour. Nothing of the mission
// runs: no people, no guards, only the town's own sway and sails. While it stands the 3D view is
// drawn at the backdrop's limit (half size, no shadows: render::SetBackdropLimit).
#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>

#include "frontend/MenuUi.h"

namespace frontend {

class MenuBackdrop : public engine::Component {
    LS_COMPONENT(MenuBackdrop)
public:
    std::string prefab = "Town";
    ObjectRef camera;  // the camera that drifts (the menu's own)
    // The drift: the camera eases from `from` to `to` and back once every `period` seconds, looking
    // at a point that eases from `lookFrom` to `lookTo` alike.
    engine::Vec3 from{-95, 20, 240}, to{95, 26, 228};
    engine::Vec3 lookFrom{-30, 6, 60}, lookTo{40, 10, 50};
    float period = 240;
    // Only where frames are drawn: a run that shows nothing (tests, the headless runner) has no use
    // for a town behind its menu.
    bool onlyWhenDrawn = true;

    // Where the camera stands and looks `seconds` into the drift.
    struct Pose {
        engine::Vec3 position, lookAt;
    };
    Pose PoseAt(double seconds) const;
    // True once the town is in.
    bool built() const { return built_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Describe(engine::Describer<MenuBackdrop>& d);

    struct Loaded {
        std::atomic<bool> done{false};
        std::shared_ptr<const nlohmann::json> doc;
        std::string error;
    };

private:
    void Place();
    std::shared_ptr<Loaded> loaded_;
    std::function<void()> readHere_;  // the read, when no worker could take it
    struct Worker {
        std::thread thread;
        ~Worker();
    };
    std::shared_ptr<Worker> worker_;  // joined when the last copy of the backdrop goes
    bool built_ = false, wanted_ = false;
    long long startFrame_ = 0;
    double startTime_ = 0;
};

}  // namespace frontend
