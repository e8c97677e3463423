#pragma once
// Registers the UI component types (before a scene file that uses them loads) and installs the
// pointer input module.
#include "platform/engine/Engine.h"

namespace ui {

class UIInput;

// Canvas, UIRect, UIGroup, Modal, Image, Text, Button, Slider, UIAnimator.
void Register();
// Registers the components and adds the UIInput module and the text localiser (once per engine).
UIInput& Install(engine::Engine& e);
// Reads the text tables of <assets>/text and keeps every keyed text in the current language, from
// each scene's build on (once per engine).
void InstallTextLocaliser(engine::Engine& e);

}  // namespace ui
