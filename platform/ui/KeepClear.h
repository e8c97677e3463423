#pragma once
// Screen areas that something drawn over the game covers (a banner ad, a medium rectangle), and a
// component that keeps its UI object out of them: the mission timer under the top banner, a
// popup's buttons beside the rectangle. Whoever draws over the game says what it covers, by name,
// in points from the screen's top-left corner; the layout never has to know what covers it.
//
// Scene file: { "type": "KeepClear", "fields": { "push": "Down" } }    (or "Right")
#include <string>
#include <vector>

#include "EnumCodec.h"
#include "Rect.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class CoveredAreas {
public:
    // `area`: x, y from the screen's top-left corner, then width, height, all in points. An empty
    // area (zero width or height) clears it.
    static void Set(const std::string& name, Rect area);
    static void Clear(const std::string& name) { Set(name, {}); }
    static void ClearAll();
    // The covered areas in screen pixels (origin bottom-left), for a screen of that size.
    static std::vector<Rect> InPixels(float screenWidth, float screenHeight);
};

enum class PushDirection { Down, Right };

class KeepClear : public engine::Component {
    LS_COMPONENT(KeepClear)
public:
    // The way the object moves out of a covered area it overlaps: down below it, or right of it.
    // It never leaves the screen for that: where the screen has no room, it goes as far as it can.
    PushDirection push = PushDirection::Down;
    // Room left between the area and the object, in points.
    float marginPoints = 6;

    void Start() override;
    void LateUpdate() override;
    static void Describe(engine::Describer<KeepClear>& d);

private:
    bool placed_ = false;
    engine::Vec3 home_;     // the local position the scene (or the game) gave it
    engine::Vec3 written_;  // what this component set last; anything else is a new home
};

}  // namespace ui

LS_ENUM_CODEC(ui::PushDirection, {"Down", "Right"});
