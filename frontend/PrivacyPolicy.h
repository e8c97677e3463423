#pragma once
// The privacy consent: shown on the first start until accepted; declining or back quits.
#include "frontend/MenuUi.h"

namespace frontend {

class PrivacyPolicy : public engine::Component {
    LS_COMPONENT(PrivacyPolicy)
public:
    ObjectRef LoadingCanvas;

    void Awake() override;
    void Update() override;
    void AcceptPolicy();
    void Exit();

    static void Describe(engine::Describer<PrivacyPolicy>& d);

private:
    BackKeyGate back_;
};

}  // namespace frontend
