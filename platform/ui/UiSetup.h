#pragma once
// Registers the UI component types (before a scene file that uses them loads) and installs the
// pointer input module.
#include "platform/engine/Engine.h"

namespace ui {

class UIInput;

// Canvas, UIRect, UIGroup, Modal, Image, Text, Button, Slider, UIAnimator.
void RegisterUiComponents();
// Registers the components and adds the UIInput module (once per engine).
UIInput& InstallUi(engine::Engine& e);
// The folder's set-up pair; the longer names above are the older spelling of the same calls.
inline void Register() { RegisterUiComponents(); }
inline UIInput& Install(engine::Engine& e) { return InstallUi(e); }

}  // namespace ui
