#include "WeaponModels.h"

#include <initializer_list>
#include <iterator>
#include <string>

#include "MeshRenderer.h"
#include "platform/engine/Log.h"

namespace render {

using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr Color kSteel{0.20f, 0.21f, 0.23f, 1};
constexpr Color kBlack{0.09f, 0.09f, 0.10f, 1};
constexpr Color kPolymer{0.15f, 0.15f, 0.14f, 1};
constexpr Color kWood{0.46f, 0.26f, 0.12f, 1};
constexpr Color kDarkWood{0.33f, 0.18f, 0.09f, 1};
constexpr Color kLens{0.10f, 0.16f, 0.26f, 1};

enum class Shape { Box, Tube };  // a tube is a cylinder lying along z

struct Part {
    Shape shape;
    Vec3 centre;
    Vec3 size;  // box: x y z; tube: diameter, unused, length
    Color color;
    float pitch = 0;  // degrees about x (grips and magazines lean)
};

struct Model {
    const char* name;
    Vec3 muzzle;
    // Where the model rests relative to the weapon object in the player's hands (weapons are held
    // at the right hand, below the eye: long guns a little lower and closer, the stock at the
    // shoulder), and how hard a shot throws it back.
    Vec3 rest;
    float kick;
    std::initializer_list<Part> parts;
};

// clang-format off
const Model kModels[] = {
    {"M1911", {0, 0.035f, 0.17f}, {-0.07f, 0.02f, 0.14f}, 1.0f, {
        {Shape::Box,  {0, 0.035f, 0.065f},  {0.030f, 0.030f, 0.200f}, kSteel},
        {Shape::Box,  {0, 0.012f, 0.050f},  {0.027f, 0.020f, 0.160f}, kBlack},
        {Shape::Box,  {0, -0.040f, -0.008f},{0.030f, 0.095f, 0.036f}, kDarkWood, -14},
        {Shape::Box,  {0, -0.006f, 0.032f}, {0.008f, 0.022f, 0.040f}, kBlack},
        {Shape::Box,  {0, 0.054f, -0.025f}, {0.020f, 0.010f, 0.010f}, kBlack},
        {Shape::Box,  {0, 0.053f, 0.155f},  {0.006f, 0.008f, 0.008f}, kBlack},
        {Shape::Tube, {0, 0.035f, 0.166f},  {0.013f, 0, 0.008f},      kBlack},
    }},
    {"M4", {0, 0.035f, 0.62f}, {-0.05f, -0.03f, 0.06f}, 0.6f, {
        {Shape::Box,  {0, 0.030f, 0.050f},  {0.050f, 0.070f, 0.300f}, kPolymer},
        {Shape::Box,  {0, 0.074f, 0.050f},  {0.026f, 0.018f, 0.240f}, kBlack},
        {Shape::Tube, {0, 0.035f, 0.330f},  {0.052f, 0, 0.260f},      kBlack},
        {Shape::Tube, {0, 0.035f, 0.540f},  {0.016f, 0, 0.160f},      kSteel},
        {Shape::Box,  {0, 0.075f, 0.420f},  {0.010f, 0.050f, 0.015f}, kBlack},
        {Shape::Box,  {0, -0.055f, 0.120f}, {0.030f, 0.140f, 0.060f}, kBlack, 10},
        {Shape::Box,  {0, -0.045f, -0.025f},{0.030f, 0.090f, 0.034f}, kPolymer, -20},
        {Shape::Tube, {0, 0.045f, -0.130f}, {0.030f, 0, 0.120f},      kBlack},
        {Shape::Box,  {0, 0.020f, -0.240f}, {0.042f, 0.080f, 0.180f}, kPolymer},
    }},
    {"Shotgun", {0, 0.052f, 0.69f}, {-0.05f, -0.03f, 0.04f}, 1.6f, {
        {Shape::Box,  {0, 0.030f, 0.020f},  {0.050f, 0.072f, 0.230f}, kSteel},
        {Shape::Tube, {0, 0.052f, 0.410f},  {0.026f, 0, 0.560f},      kSteel},
        {Shape::Tube, {0, 0.016f, 0.330f},  {0.024f, 0, 0.400f},      kBlack},
        {Shape::Box,  {0, 0.014f, 0.300f},  {0.052f, 0.046f, 0.160f}, kWood},
        {Shape::Box,  {0, -0.022f, -0.030f},{0.010f, 0.030f, 0.050f}, kBlack},
        {Shape::Box,  {0, -0.005f, -0.250f},{0.046f, 0.090f, 0.330f}, kWood, 8},
        {Shape::Box,  {0, 0.074f, 0.660f},  {0.008f, 0.010f, 0.010f}, kSteel},
    }},
    {"AK47", {0, 0.030f, 0.62f}, {-0.05f, -0.03f, 0.06f}, 0.8f, {
        {Shape::Box,  {0, 0.030f, 0.050f},  {0.050f, 0.070f, 0.300f}, kSteel},
        {Shape::Box,  {0, 0.030f, 0.300f},  {0.052f, 0.056f, 0.200f}, kWood},
        {Shape::Tube, {0, 0.068f, 0.300f},  {0.022f, 0, 0.200f},      kSteel},
        {Shape::Tube, {0, 0.030f, 0.500f},  {0.016f, 0, 0.220f},      kSteel},
        {Shape::Box,  {0, 0.062f, 0.570f},  {0.008f, 0.040f, 0.012f}, kSteel},
        {Shape::Box,  {0, -0.050f, 0.125f}, {0.030f, 0.100f, 0.058f}, kBlack, 12},
        {Shape::Box,  {0, -0.125f, 0.150f}, {0.030f, 0.080f, 0.055f}, kBlack, 28},
        {Shape::Box,  {0, -0.045f, -0.035f},{0.030f, 0.090f, 0.034f}, kDarkWood, -20},
        {Shape::Box,  {0, 0.000f, -0.240f}, {0.040f, 0.080f, 0.260f}, kWood, 6},
    }},
    {"Dragunov", {0, 0.035f, 0.88f}, {-0.06f, -0.05f, 0.10f}, 1.4f, {
        {Shape::Box,  {0, 0.030f, 0.050f},  {0.050f, 0.070f, 0.300f}, kSteel},
        {Shape::Box,  {0, 0.030f, 0.320f},  {0.052f, 0.056f, 0.240f}, kWood},
        {Shape::Tube, {0, 0.035f, 0.620f},  {0.018f, 0, 0.400f},      kSteel},
        {Shape::Tube, {0, 0.035f, 0.845f},  {0.026f, 0, 0.060f},      kBlack},
        {Shape::Tube, {0, 0.112f, 0.050f},  {0.034f, 0, 0.300f},      kBlack},
        {Shape::Tube, {0, 0.112f, 0.220f},  {0.052f, 0, 0.060f},      kBlack},
        {Shape::Tube, {0, 0.112f, -0.115f}, {0.046f, 0, 0.050f},      kBlack},
        {Shape::Tube, {0, 0.112f, 0.251f},  {0.042f, 0, 0.004f},      kLens},
        {Shape::Box,  {0, 0.078f, 0.050f},  {0.020f, 0.040f, 0.080f}, kBlack},
        {Shape::Box,  {0, -0.050f, 0.120f}, {0.030f, 0.110f, 0.070f}, kBlack, 8},
        {Shape::Box,  {0, -0.045f, -0.050f},{0.030f, 0.090f, 0.034f}, kDarkWood, -20},
        {Shape::Box,  {0, 0.030f, -0.250f}, {0.040f, 0.040f, 0.280f}, kWood},
        {Shape::Box,  {0, -0.055f, -0.300f},{0.040f, 0.050f, 0.200f}, kWood},
        {Shape::Box,  {0, -0.010f, -0.405f},{0.046f, 0.150f, 0.040f}, kDarkWood},
    }},
    {"PhotoCamera", {0, 0, 0.09f}, {-0.08f, 0.03f, 0.10f}, 0.2f, {
        {Shape::Box,  {0, 0, 0},            {0.130f, 0.080f, 0.050f}, kBlack},
        {Shape::Tube, {0, 0, 0.055f},       {0.062f, 0, 0.060f},      kPolymer},
        {Shape::Tube, {0, 0, 0.086f},       {0.046f, 0, 0.004f},      kLens},
        {Shape::Box,  {0.040f, 0.050f, 0},  {0.030f, 0.020f, 0.030f}, kSteel},
        {Shape::Box,  {-0.045f, 0.046f, 0}, {0.018f, 0.012f, 0.018f}, kSteel},
    }},
    // A bolt-action sniper rifle: slim receiver, long heavy barrel, a long scope, the bolt handle
    // out to the right, a one-piece wooden stock and a small fixed magazine.
    {"M24", {0, 0.030f, 0.95f}, {-0.06f, -0.05f, 0.10f}, 1.5f, {
        {Shape::Box,  {0, 0.030f, 0.060f},  {0.040f, 0.050f, 0.260f}, kSteel},
        {Shape::Tube, {0, 0.030f, 0.600f},  {0.022f, 0, 0.700f},      kSteel},
        {Shape::Tube, {0, 0.030f, 0.930f},  {0.028f, 0, 0.040f},      kBlack},
        {Shape::Tube, {0, 0.100f, 0.080f},  {0.036f, 0, 0.360f},      kBlack},
        {Shape::Tube, {0, 0.100f, 0.280f},  {0.054f, 0, 0.070f},      kBlack},
        {Shape::Tube, {0, 0.100f, -0.120f}, {0.048f, 0, 0.060f},      kBlack},
        {Shape::Tube, {0, 0.100f, 0.316f},  {0.044f, 0, 0.004f},      kLens},
        {Shape::Box,  {0, 0.066f, 0.080f},  {0.018f, 0.030f, 0.100f}, kBlack},
        {Shape::Box,  {0.045f, 0.040f, -0.020f}, {0.050f, 0.012f, 0.012f}, kSteel},
        {Shape::Box,  {0.072f, 0.040f, -0.020f}, {0.018f, 0.018f, 0.018f}, kBlack},
        {Shape::Box,  {0, -0.015f, 0.300f}, {0.050f, 0.045f, 0.420f}, kWood},
        {Shape::Box,  {0, -0.035f, 0.060f}, {0.030f, 0.050f, 0.060f}, kBlack},
        {Shape::Box,  {0, -0.050f, -0.060f},{0.032f, 0.090f, 0.036f}, kWood, -18},
        {Shape::Box,  {0, 0.000f, -0.280f}, {0.042f, 0.090f, 0.320f}, kWood, 4},
        {Shape::Box,  {0, -0.010f, -0.445f},{0.046f, 0.140f, 0.030f}, kBlack},
    }},
};
// clang-format on

engine::GameObject& AddPart(engine::Engine& e, engine::Transform& parent, const std::string& name, const Part& p) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.layer = parent.gameObject().layer;
    o.transform().localPosition = p.centre;
    auto mr = o.AddComponent<MeshRenderer>();
    mr->color = p.color;
    if (p.shape == Shape::Tube) {
        // The cylinder runs along y: lay it along the barrel.
        o.transform().localRotation = Quat::Euler(90 + p.pitch, 0, 0);
        mr->primitive = PrimitiveType::Cylinder;
        mr->size = {p.size.x, p.size.z, p.size.x};
    } else {
        o.transform().localRotation = Quat::Euler(p.pitch, 0, 0);
        mr->primitive = PrimitiveType::Box;
        mr->size = p.size;
    }
    return o;
}

}  // namespace

int WeaponModelCount() { return static_cast<int>(std::size(kModels)); }

int WeaponModelIndex(std::string_view weaponName) {
    for (int i = 0; i < WeaponModelCount(); ++i)
        if (weaponName == kModels[static_cast<std::size_t>(i)].name) return i;
    return -1;
}

Vec3 WeaponMuzzle(int index) {
    if (index < 0 || index >= WeaponModelCount()) return {};
    return kModels[static_cast<std::size_t>(index)].muzzle;
}

Vec3 WeaponRest(int index) {
    if (index < 0 || index >= WeaponModelCount()) return {};
    return kModels[static_cast<std::size_t>(index)].rest;
}

float WeaponKick(int index) {
    if (index < 0 || index >= WeaponModelCount()) return 1;
    return kModels[static_cast<std::size_t>(index)].kick;
}

engine::GameObject* BuildWeaponModel(engine::GameObject& parent, int index) {
    if (index < 0 || index >= WeaponModelCount()) {
        engine::LogError("Weapon model " + std::to_string(index) + " does not exist (0 to " +
                         std::to_string(WeaponModelCount() - 1) + ")");
        return nullptr;
    }
    engine::Engine& e = engine::Engine::Current();
    const Model& m = kModels[static_cast<std::size_t>(index)];
    engine::GameObject& root = e.CreateObject("Model", &parent.transform());
    root.layer = parent.layer;
    int n = 0;
    for (const Part& p : m.parts) AddPart(e, root.transform(), std::string(m.name) + "Part" + std::to_string(n++), p);

    // The muzzle flash: a bright star of crossed boxes, shown for a few frames after each shot.
    engine::GameObject& flash = e.CreateObject("Flash", &root.transform());
    flash.layer = parent.layer;
    flash.transform().localPosition = m.muzzle + Vec3{0, 0, 0.05f};
    for (float roll : {0.0f, 45.0f, 90.0f}) {
        Part blade{Shape::Box, {0, 0, 0}, {0.014f, 0.15f, 0.17f}, {1, 0.85f, 0.45f, 1}, 0};
        engine::GameObject& b = AddPart(e, flash.transform(), "FlashBlade", blade);
        b.transform().localRotation = Quat::Euler(0, 0, roll);
        auto mr = b.GetComponent<MeshRenderer>();
        mr->emissive = {1.0f, 0.72f, 0.30f, 1};
        mr->castShadows = false;
    }
    flash.SetActive(false);
    return &root;
}

void ViewModel::Describe(engine::Describer<ViewModel>& d) { d.field("fieldOfView", &ViewModel::fieldOfView); }

}  // namespace render
