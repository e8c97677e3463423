#include "UiSetup.h"

#include "Button.h"
#include "Canvas.h"
#include "Image.h"
#include "InputHintText.h"
#include "KeyShortcut.h"
#include "Modal.h"
#include "PadNavigation.h"
#include "SavedValueText.h"
#include "Slider.h"
#include "SliderValueLabel.h"
#include "Text.h"
#include "UIAnimator.h"
#include "UIGroup.h"
#include "UIInput.h"
#include "UIRect.h"

namespace ui {

void Register() {
    engine::RegisterComponents<Canvas, UIRect, UIGroup, Modal, Image, Text, Button, Slider, UIAnimator, KeyShortcut,
                               SavedValueText, InputHintText, SliderValueLabel>();
}

UIInput& Install(engine::Engine& e) {
    Register();
    InstallPadNavigation(e);
    if (auto* m = e.GetModule<UIInput>()) return *m;
    return e.AddModule<UIInput>(e);
}

}  // namespace ui
