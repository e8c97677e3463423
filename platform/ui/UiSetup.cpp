#include "UiSetup.h"

#include "Button.h"
#include "Canvas.h"
#include "Image.h"
#include "InputHintText.h"
#include "KeepClear.h"
#include "KeyShortcut.h"
#include "Modal.h"
#include "PadNavigation.h"
#include "SavedValueText.h"
#include "Slider.h"
#include "SliderValueLabel.h"
#include "Text.h"
#include "TextTable.h"
#include "UIAnimator.h"
#include "UIGroup.h"
#include "UIInput.h"
#include "UIRect.h"

namespace ui {

namespace {
// Keyed texts hold their words from the moment a scene is built, hidden ones too, and follow a
// change of language made anywhere by the end of that frame.
class TextLocaliser : public engine::EngineModule {
public:
    explicit TextLocaliser(engine::Engine& e) : engine_(e) {}
    void OnSceneBuilt() override { Localise(); }
    void EndFrame() override {
        if (seen_ != texts::Generation()) Localise();
    }

private:
    void Localise() {
        seen_ = texts::Generation();
        LocaliseTexts(engine_);
    }
    engine::Engine& engine_;
    int seen_ = -1;
};
}  // namespace

void InstallTextLocaliser(engine::Engine& e) {
    if (!e.assetsDir.empty()) texts::LoadFolder(e.assetsDir + "/text");
    if (!e.GetModule<TextLocaliser>()) e.AddModule<TextLocaliser>(e);
}

void Register() {
    engine::RegisterComponents<Canvas, UIRect, UIGroup, Modal, Image, Text, Button, Slider, UIAnimator, KeyShortcut,
                               SavedValueText, InputHintText, SliderValueLabel, KeepClear>();
}

UIInput& Install(engine::Engine& e) {
    Register();
    InstallTextLocaliser(e);
    InstallPadNavigation(e);
    if (auto* m = e.GetModule<UIInput>()) return *m;
    return e.AddModule<UIInput>(e);
}

}  // namespace ui
