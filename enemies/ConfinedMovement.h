#pragma once
// Two fixed firing positions: the touch buttons "Left" / "Right" (held) or the player's
// PositionLeft / PositionRight bindings (pressed; N / M, D-pad left / right, and keypad 4 / 6 by
// default) glide the player's camera, player, weapons and main camera objects to the other side for
// exactly 3 seconds at `speed` units per second. Element 1 of `points` is the left spot, element 0
// the right.
//
// FiringPositionHint sits on a HUD Text: while a ConfinedMovement is active it names the keys (or
// pad buttons) that change position; empty elsewhere and on a touch screen, whose buttons show.
// FiringPositionButton sits on the "Left" and "Right" touch buttons: they show and take touches only
// while a ConfinedMovement is active; in the other quests they would be buttons that do nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kit/InputBindings.h"
#include "platform/ui/EnumCodec.h"

namespace enemies {

enum class Position : std::int32_t { left = 0, right = 1 };

class ConfinedMovement : public engine::Component {
    LS_COMPONENT(ConfinedMovement)
public:
    engine::Ref<engine::GameObject> playerComponent;
    std::vector<engine::Ref<engine::Transform>> points;
    bool moving = false;
    Position position = Position::right;
    engine::Ref<engine::GameObject> fpsCam, fpsPlayer, fpsWeapons;
    engine::Ref<engine::GameObject> visibleBody;
    engine::Ref<engine::GameObject> mainCam;
    float speed = 0;

    void moveLeft();
    void moveRight();
    engine::Routine walkLeft();
    engine::Routine walkRight();

    void Start() override;
    void Update() override;
    static void Describe(engine::Describer<ConfinedMovement>& d);

private:
    const kit::InputBindings& Bindings() const;
};

class FiringPositionHint : public engine::Component {
    LS_COMPONENT(FiringPositionHint)
public:
    // The hint for `device` with `bindings`; empty for touch, or when neither side has a key.
    static std::string Line(const kit::InputBindings& bindings, engine::InputDevice device);
    void LateUpdate() override;
    static void Describe(engine::Describer<FiringPositionHint>& d);
};

class FiringPositionButton : public engine::Component {
    LS_COMPONENT(FiringPositionButton)
public:
    bool showing = false;
    // After the mission's own show and hide of the touch controls, each frame.
    void LateUpdate() override;
    static void Describe(engine::Describer<FiringPositionButton>& d);
};

}  // namespace enemies

LS_ENUM_CODEC(enemies::Position, {"left", "right"});
