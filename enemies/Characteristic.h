#pragma once
// A character's nature, scene data for the level's own use.
#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/ui/EnumCodec.h"

namespace enemies {

enum class Nature : std::int32_t { Defender = 0, Attacker = 1, NoReaction = 2 };

class Characteristic : public engine::Component {
    LS_COMPONENT(Characteristic)
public:
    Nature nature = Nature::Defender;
    static void Describe(engine::Describer<Characteristic>& d) { d.field("nature", &Characteristic::nature); }
};

}  // namespace enemies

LS_ENUM_CODEC(enemies::Nature, {"Defender", "Attacker", "NoReaction"});
