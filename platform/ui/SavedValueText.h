#pragma once
// A Text that shows a saved integer with a caption, kept current every frame: the HUD's coins
// ("TotalScore"). A missing key reads 0.
//
// Scene file: { "type": "SavedValueText", "fields": { "key": "TotalScore", "prefix": "" } }
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class SavedValueText : public engine::Component {
    LS_COMPONENT(SavedValueText)
public:
    std::string key;
    std::string prefix;
    void LateUpdate() override;
    static void Describe(engine::Describer<SavedValueText>& d);
};

}  // namespace ui
