#pragma once
// The second panel component on "GameManager": it owns the target panel's opening slide (started
// by the mission controller at scene start) and a simpler set of popup operations of its own.
#include <string>

#include "mission/KitAccess.h"
#include "mission/MissionUi.h"
#include "platform/engine/Engine.h"

namespace mission {

class GuiFunctions : public engine::Component {
    LS_COMPONENT(GuiFunctions)
public:
    using GO = engine::Ref<engine::GameObject>;

    CanvasRef canvas;
    ImageRef panel;
    ImageRef pausePopUp, InfoPopUp, successPopUp, rateUsPopUp, failPopUp;
    GO fpsPlayer, ScorePanel, questInfoPanel;
    ImageRef failWithSkipPopUp;
    bool open = false, paused = false, allowInteraction = false;
    ClipRef buttonSound;
    GO Score;
    GO cfpp, mainCanvas;
    // This component's own failure count, separate from the mission controller's.
    static int SkipCounter;

    void Start() override;
    void Update() override;

    void panelAnimOnStart();
    engine::Routine panelOnStart();
    void openCloseTargetPanel();
    void hideGUI();
    void showGUI();
    void playButtonSound();
    void Pause();
    void Resume();
    void OnPause();
    void Home();
    void Restart();
    void skipLevel();
    void nextLevel();
    void RateUs();
    void zoom();
    void OnSuccess();
    void OnFailed();
    void showLevelInfo(const std::string& mission);
    void hideLevelInfo();
    void OpenInfoPanel();
    void close(engine::Ref<engine::GameObject> panel);

    static void Describe(engine::Describer<GuiFunctions>& d);

private:
    void initialSettings();
};

}  // namespace mission
