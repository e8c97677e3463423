#pragma once
// Level selection: one button per quest, unlocked ones with their icon, locked ones with the lock;
// an unlocked quest starts through the loading screen.
#include <string>
#include <vector>

#include "frontend/MenuUi.h"

namespace frontend {

class CLManager : public engine::Component {
    LS_COMPONENT(CLManager)
public:
    int level = 0;
    std::string levelKey = "Quest";
    std::vector<std::string> levelIcons;
    ObjectRef container;
    std::string lockImage;
    ClipRef click;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void setLevel(int selectedLevel);
    void GoBack();

    static void Describe(engine::Describer<CLManager>& d);

private:
    // The quest's best rating as stars under its button (a child text "Stars"); nothing before a rated win.
    void ShowBestStars(engine::GameObject& button, int quest);
    BackKeyGate back_;
};

}  // namespace frontend
