#pragma once
// Level data only: the two bonus objects the level designer places.
#include "platform/engine/Engine.h"

namespace mission {

class bonusgenerator : public engine::Component {
    LS_COMPONENT(bonusgenerator)
public:
    engine::Ref<engine::GameObject> starpref;
    engine::Ref<engine::GameObject> star_can_pref;

    static void Describe(engine::Describer<bonusgenerator>& d) {
        d.field("starpref", &bonusgenerator::starpref);
        d.field("star_can_pref", &bonusgenerator::star_can_pref);
    }
};

}  // namespace mission
