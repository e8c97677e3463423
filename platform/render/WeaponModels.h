#pragma once
// Weapon models built in code from boxes, cylinders and balls (round barrels, scope tubes with
// their lenses, slides, trigger guards, magazines, stocks), one per weapon the shop sells, plus
// the photo camera. The same builder serves the player's hands (with a ViewModel marker, see below)
// and any display object (the shop's turning model).
//
// Model space: the barrel points along +z, up is +y, the origin sits at the grip, one unit is a
// metre. Index: the row of the model table in WeaponModels.cpp (0 "M1911" .. 4 "Dragunov", 5 the
// photo camera, then the weapons added since; the weapon table names each weapon's model).
#include <string_view>

#include "platform/engine/Engine.h"

namespace render {

// How many models there are (indices 0 to WeaponModelCount() - 1).
int WeaponModelCount();

// Builds model `index` as a new child object named "Model" of `parent` (each part a child with a
// MeshRenderer; a "Flash" child at the muzzle starts inactive). Returns nullptr, with an error in
// the log, for an index outside the table.
engine::GameObject* BuildWeaponModel(engine::GameObject& parent, int index);

// The model index a weapon's name stands for (the shop's names, "PhotoCamera"), or -1.
int WeaponModelIndex(std::string_view weaponName);

// The box model `index` fills in model space (the muzzle flash not counted); empty (min > max)
// for an index outside the table.
struct WeaponBounds {
    engine::Vec3 min{1, 1, 1}, max{-1, -1, -1};
    bool empty() const { return min.x > max.x; }
    engine::Vec3 centre() const { return (min + max) * 0.5f; }
    engine::Vec3 size() const { return max - min; }
};
WeaponBounds WeaponModelBounds(int index);

// The muzzle of model `index` in model space (where the flash and tracers start).
engine::Vec3 WeaponMuzzle(int index);
// Where model `index` rests in the player's hands, relative to the weapon object, and how hard a
// shot throws it back (1 for an index outside the models).
engine::Vec3 WeaponRest(int index);
float WeaponKick(int index);

// Marks an object whose meshes are drawn in the first-person pass of the main camera: after the
// scene, over it (depth cleared), with their own field of view and a near plane a hand's breadth
// away, so a held gun neither clips into walls nor stretches when the scope narrows the view.
// They cast no shadows and never show in other cameras.
class ViewModel : public engine::Component {
    LS_COMPONENT(ViewModel)
public:
    float fieldOfView = 55;  // vertical, degrees
    static void Describe(engine::Describer<ViewModel>& d);
};

}  // namespace render
