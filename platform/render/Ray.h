#pragma once
#include "platform/engine/Math.h"

namespace render {

// A half-line: origin and unit direction.
struct Ray {
    engine::Vec3 origin;
    engine::Vec3 direction{0, 0, 1};
    engine::Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace render
