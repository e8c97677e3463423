#pragma once
// Registers the UI component types (before a scene file that uses them loads) and installs the
// pointer input module.
#include "platform/engine/Engine.h"

namespace ui {

class UIInput;

// Canvas, UIRect, UIGroup, Modal, Image, Text, Button, Slider, UIAnimator.
void Register();
// Registers the components and adds the UIInput module (once per engine).
UIInput& Install(engine::Engine& e);

}  // namespace ui
