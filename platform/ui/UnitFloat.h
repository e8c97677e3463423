#pragma once
// A float that always lies in [0, 1]: whatever is written is clamped, NaN reads as 0.
// Used for fill amounts, alphas and volumes, so no caller can push a bar past full.
#include <cmath>

#include "platform/engine/Reflection.h"

namespace ui {

class UnitFloat {
public:
    UnitFloat(float v = 0) { *this = v; }  // NOLINT: implicit on purpose, it reads as a float
    UnitFloat& operator=(float v) {
        value_ = std::isnan(v) ? 0.0f : engine::Mathf::Clamp01(v);
        return *this;
    }
    operator float() const { return value_; }  // NOLINT
    float value() const { return value_; }

private:
    float value_ = 0;
};

}  // namespace ui

template <>
struct engine::Codec<ui::UnitFloat> {
    static json Save(ui::UnitFloat v) { return v.value(); }
    static void Load(ui::UnitFloat& v, const json& j, LoadContext&) {
        if (!j.is_number()) return FieldTypeError("a number", j);
        v = j.get<float>();
    }
    static void Remap(ui::UnitFloat&, const RefRemap&) {}
};
