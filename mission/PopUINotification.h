#pragma once
// Marks the notification popup's object; it carries no state and does nothing by itself.
#include "platform/engine/Engine.h"

namespace mission {

class PopUINotification : public engine::Component {
    LS_COMPONENT(PopUINotification)
};

}  // namespace mission
