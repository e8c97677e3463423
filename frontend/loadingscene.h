#pragma once
// The loading screen: loads the scene named by "Scene" in the background, with a spinner, and
// hands over when it is ready.
#include <memory>
#include <string>

#include "frontend/MenuUi.h"
#include "platform/engine/SceneManager.h"

namespace frontend {

class loadingscene : public engine::Component {
    LS_COMPONENT(loadingscene)
public:
    ObjectRef loadObj;
    std::string levelName = "Enter Scene Name";
    ObjectRef loadingBarFiller;

    void Start() override;
    void Update() override;
    // Progress of the load, 0 before it started.
    float progress() const { return load_ ? load_->progress : 0.0f; }

    static void Describe(engine::Describer<loadingscene>& d);

private:
    engine::Routine LoadLevel();
    std::shared_ptr<engine::AsyncLoad> load_;
};

}  // namespace frontend
