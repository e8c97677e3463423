#pragma once
// Shows the scene at another time of day while its object is active (a quest's own zone, say):
// the first enabled one on an active object wins over the scene's "timeOfDay" render setting.
// "day", "evening" or "overcast" (RenderSettings.h); another name is logged and shows the scene's.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace render {

class TimeOfDay : public engine::Component {
    LS_COMPONENT(TimeOfDay)
public:
    std::string preset = "day";

    static void Describe(engine::Describer<TimeOfDay>& d);
};

}  // namespace render
