#pragma once
// Level selection: one tile per quest showing the quest's picture (taken from where its player
// starts; the drawn icon when the picture is missing), its name and best stars. A locked quest's
// picture is darkened under a lock; an unlocked quest starts through the loading screen.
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
    std::string lockImage;  // the sprite drawn over a locked quest's picture
    // The screen's ground, showing the quest the player is on, darkened, behind the tiles (unset:
    // the ground's own colour).
    ImageRef backdrop;
    static constexpr engine::Color kBackdropTint{0.22f, 0.24f, 0.28f, 1};
    static constexpr engine::Color kLockedTint{0.32f, 0.33f, 0.36f, 1};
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
    // The lock over a quest's picture (a child image "Lock", made on first need).
    void ShowLock(engine::GameObject& button, bool locked);
    BackKeyGate back_;
};

}  // namespace frontend
