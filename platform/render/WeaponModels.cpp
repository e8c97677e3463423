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
constexpr Color kBright{0.42f, 0.43f, 0.45f, 1};  // worn edges, bores' rims, bolt faces
constexpr Color kBlack{0.09f, 0.09f, 0.10f, 1};
constexpr Color kPolymer{0.15f, 0.15f, 0.14f, 1};
constexpr Color kTan{0.36f, 0.31f, 0.23f, 1};
constexpr Color kWood{0.46f, 0.26f, 0.12f, 1};
constexpr Color kDarkWood{0.33f, 0.18f, 0.09f, 1};
constexpr Color kBore{0.02f, 0.02f, 0.02f, 1};
constexpr Color kLens{0.10f, 0.16f, 0.26f, 1};
constexpr Color kLensGlow{0.02f, 0.04f, 0.07f, 1};
constexpr Color kScreen{0.12f, 0.16f, 0.20f, 1};
constexpr Color kScreenGlow{0.06f, 0.09f, 0.12f, 1};

// Box: x y z. Tube: a cylinder along the barrel (z), x wide, y high (0: round), z long. Post: a
// cylinder standing up (y), x across, y high. Ball: a sphere stretched to x y z.
enum class Shape { Box, Tube, Post, Ball };

struct Part {
    Shape shape;
    Vec3 centre;
    Vec3 size;
    Color color;
    // Comes last with a default so that upright rows can leave it out.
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
    // A view that does not own its elements. The rows live as long as the table because the table
    // is initialised in place at namespace scope; a Model filled inside a function and returned
    // would be left dangling.
    std::initializer_list<Part> parts;
};

// Open-sighted guns keep their sights' tops where they were (the aimed gun is lifted to just under
// the line of sight, and nothing may rise into it); scoped ones put the gun away when aimed.
// clang-format off
const Model kModels[] = {
    // A single-action pistol: slide with rear serrations and an ejection port, barrel bushing,
    // frame, trigger guard and trigger, a grip with wooden panels, hammer and notch-and-post sights.
    {"M1911", {0, 0.035f, 0.17f}, {-0.07f, 0.02f, 0.14f}, 1.0f, {
        {Shape::Box,  {0, 0.037f, 0.065f},   {0.026f, 0.026f, 0.200f}, kSteel},
        {Shape::Box,  {0, 0.049f, 0.065f},   {0.018f, 0.004f, 0.196f}, kSteel},
        {Shape::Box,  {0.0131f, 0.041f, 0.055f}, {0.002f, 0.010f, 0.026f}, kBore},
        {Shape::Box,  {0, 0.037f, -0.022f},  {0.027f, 0.020f, 0.003f}, kBlack},
        {Shape::Box,  {0, 0.037f, -0.014f},  {0.027f, 0.020f, 0.003f}, kBlack},
        {Shape::Box,  {0, 0.037f, -0.006f},  {0.027f, 0.020f, 0.003f}, kBlack},
        {Shape::Tube, {0, 0.035f, 0.163f},   {0.018f, 0, 0.010f},      kBright},
        {Shape::Tube, {0, 0.035f, 0.1685f},  {0.010f, 0, 0.002f},      kBore},
        {Shape::Box,  {0, 0.015f, 0.050f},   {0.024f, 0.018f, 0.160f}, kBlack},
        {Shape::Box,  {0, -0.008f, 0.036f},  {0.007f, 0.004f, 0.044f}, kBlack},
        {Shape::Box,  {0, 0.000f, 0.057f},   {0.007f, 0.020f, 0.004f}, kBlack, -12},
        {Shape::Box,  {0, 0.001f, 0.026f},   {0.005f, 0.014f, 0.005f}, kSteel, 12},
        {Shape::Box,  {0, -0.040f, -0.008f}, {0.026f, 0.095f, 0.034f}, kBlack, -14},
        {Shape::Box,  {0, -0.038f, -0.008f}, {0.030f, 0.072f, 0.027f}, kDarkWood, -14},
        {Shape::Box,  {0, -0.088f, -0.021f}, {0.024f, 0.006f, 0.032f}, kSteel, -14},
        {Shape::Box,  {0, 0.046f, -0.039f},  {0.008f, 0.014f, 0.008f}, kBlack, 25},
        {Shape::Box,  {0, 0.027f, -0.041f},  {0.022f, 0.008f, 0.016f}, kBlack},
        {Shape::Box,  {0.006f, 0.054f, -0.025f},  {0.006f, 0.010f, 0.010f}, kBlack},
        {Shape::Box,  {-0.006f, 0.054f, -0.025f}, {0.006f, 0.010f, 0.010f}, kBlack},
        {Shape::Box,  {0, 0.053f, 0.155f},   {0.004f, 0.008f, 0.008f}, kBlack},
    }},
    // A carbine: upper and lower receivers, a rail, a round ribbed handguard, the front sight
    // block, a flash hider, a curved magazine, pistol grip, buffer tube and sliding stock.
    {"M4", {0, 0.035f, 0.62f}, {-0.05f, -0.03f, 0.06f}, 0.6f, {
        {Shape::Box,  {0, 0.046f, 0.050f},   {0.044f, 0.040f, 0.300f}, kPolymer},
        {Shape::Box,  {0, 0.012f, 0.040f},   {0.040f, 0.034f, 0.200f}, kBlack},
        {Shape::Box,  {0, 0.072f, 0.050f},   {0.024f, 0.012f, 0.240f}, kBlack},
        {Shape::Box,  {0, 0.082f, 0.050f},   {0.020f, 0.006f, 0.236f}, kSteel},
        {Shape::Box,  {0, 0.086f, -0.055f},  {0.022f, 0.010f, 0.026f}, kBlack},
        {Shape::Tube, {0, 0.035f, 0.330f},   {0.052f, 0, 0.260f},      kBlack},
        {Shape::Tube, {0, 0.035f, 0.250f},   {0.055f, 0, 0.010f},      kPolymer},
        {Shape::Tube, {0, 0.035f, 0.330f},   {0.055f, 0, 0.010f},      kPolymer},
        {Shape::Tube, {0, 0.035f, 0.410f},   {0.055f, 0, 0.010f},      kPolymer},
        {Shape::Tube, {0, 0.035f, 0.530f},   {0.016f, 0, 0.180f},      kSteel},
        {Shape::Tube, {0, 0.035f, 0.440f},   {0.028f, 0, 0.022f},      kBlack},
        {Shape::Box,  {0, 0.067f, 0.440f},   {0.010f, 0.050f, 0.015f}, kBlack},
        {Shape::Tube, {0, 0.035f, 0.605f},   {0.022f, 0, 0.030f},      kBlack},
        {Shape::Tube, {0, 0.035f, 0.6205f},  {0.012f, 0, 0.002f},      kBore},
        {Shape::Box,  {0, -0.015f, 0.115f},  {0.032f, 0.030f, 0.070f}, kBlack},
        {Shape::Box,  {0, -0.055f, 0.120f},  {0.026f, 0.080f, 0.058f}, kBlack, 8},
        {Shape::Box,  {0, -0.115f, 0.134f},  {0.026f, 0.050f, 0.055f}, kBlack, 18},
        {Shape::Box,  {0, -0.045f, -0.025f}, {0.030f, 0.090f, 0.034f}, kPolymer, -20},
        {Shape::Box,  {0, -0.012f, 0.048f},  {0.008f, 0.004f, 0.060f}, kBlack},
        {Shape::Box,  {0, -0.002f, 0.056f},  {0.005f, 0.016f, 0.005f}, kSteel, 12},
        {Shape::Box,  {0, 0.068f, -0.095f},  {0.030f, 0.008f, 0.012f}, kBlack},
        {Shape::Tube, {0, 0.045f, -0.130f},  {0.030f, 0, 0.120f},      kBlack},
        {Shape::Box,  {0, 0.024f, -0.240f},  {0.040f, 0.078f, 0.160f}, kPolymer},
        {Shape::Box,  {0, 0.020f, -0.326f},  {0.042f, 0.090f, 0.014f}, kBlack},
    }},
    // A pump gun: receiver, barrel over its magazine tube, a grooved wooden forend, bead sight,
    // trigger guard and a stock that narrows at the wrist.
    {"Shotgun", {0, 0.052f, 0.69f}, {-0.05f, -0.03f, 0.04f}, 1.6f, {
        {Shape::Box,  {0, 0.030f, 0.020f},   {0.046f, 0.070f, 0.230f}, kSteel},
        {Shape::Box,  {0.0232f, 0.040f, 0.030f}, {0.002f, 0.022f, 0.060f}, kBore},
        {Shape::Tube, {0, 0.052f, 0.410f},   {0.026f, 0, 0.560f},      kSteel},
        {Shape::Tube, {0, 0.052f, 0.6905f},  {0.018f, 0, 0.002f},      kBore},
        {Shape::Tube, {0, 0.016f, 0.340f},   {0.024f, 0, 0.420f},      kBlack},
        {Shape::Tube, {0, 0.016f, 0.552f},   {0.028f, 0, 0.014f},      kSteel},
        {Shape::Tube, {0, 0.016f, 0.300f},   {0.050f, 0.046f, 0.160f}, kWood},
        {Shape::Tube, {0, 0.016f, 0.260f},   {0.051f, 0.047f, 0.006f}, kDarkWood},
        {Shape::Tube, {0, 0.016f, 0.290f},   {0.051f, 0.047f, 0.006f}, kDarkWood},
        {Shape::Tube, {0, 0.016f, 0.320f},   {0.051f, 0.047f, 0.006f}, kDarkWood},
        {Shape::Tube, {0, 0.016f, 0.350f},   {0.051f, 0.047f, 0.006f}, kDarkWood},
        {Shape::Ball, {0, 0.068f, 0.670f},   {0.008f, 0.008f, 0.008f}, kBright},
        {Shape::Box,  {0, -0.016f, -0.010f}, {0.008f, 0.004f, 0.050f}, kBlack},
        {Shape::Box,  {0, -0.006f, 0.013f},  {0.008f, 0.022f, 0.004f}, kBlack, -12},
        {Shape::Box,  {0, -0.004f, -0.015f}, {0.005f, 0.018f, 0.005f}, kSteel, 12},
        {Shape::Box,  {0, 0.004f, -0.140f},  {0.036f, 0.056f, 0.120f}, kWood, 12},
        {Shape::Box,  {0, -0.016f, -0.300f}, {0.044f, 0.100f, 0.220f}, kWood, 6},
        {Shape::Box,  {0, -0.024f, -0.416f}, {0.046f, 0.110f, 0.014f}, kBlack, 6},
    }},
    // A wooden-furnitured assault rifle: receiver under a rounded dust cover, wooden handguard over
    // the gas tube, muzzle brake, front sight post and leaf rear sight, the curved magazine,
    // pistol grip, charging handle on the right and a wooden stock.
    {"AK47", {0, 0.030f, 0.62f}, {-0.05f, -0.03f, 0.06f}, 0.8f, {
        {Shape::Box,  {0, 0.024f, 0.050f},   {0.046f, 0.056f, 0.300f}, kSteel},
        {Shape::Tube, {0, 0.052f, 0.040f},   {0.046f, 0.026f, 0.270f}, kSteel},
        {Shape::Box,  {0.0240f, 0.040f, 0.120f}, {0.004f, 0.010f, 0.050f}, kBore},
        {Shape::Box,  {0.030f, 0.040f, 0.150f},  {0.014f, 0.008f, 0.010f}, kBright},
        {Shape::Box,  {0, 0.070f, 0.175f},   {0.020f, 0.010f, 0.040f}, kBlack},
        {Shape::Box,  {0, 0.020f, 0.300f},   {0.050f, 0.046f, 0.200f}, kWood},
        {Shape::Tube, {0, 0.062f, 0.300f},   {0.028f, 0, 0.190f},      kWood},
        {Shape::Tube, {0, 0.062f, 0.420f},   {0.018f, 0, 0.060f},      kSteel},
        {Shape::Tube, {0, 0.030f, 0.500f},   {0.016f, 0, 0.220f},      kSteel},
        {Shape::Tube, {0, 0.030f, 0.570f},   {0.026f, 0, 0.022f},      kSteel},
        {Shape::Box,  {0, 0.062f, 0.570f},   {0.008f, 0.040f, 0.012f}, kSteel},
        {Shape::Tube, {0, 0.030f, 0.605f},   {0.022f, 0, 0.030f},      kBlack},
        {Shape::Tube, {0, 0.030f, 0.6205f},  {0.012f, 0, 0.002f},      kBore},
        {Shape::Box,  {0, -0.050f, 0.125f},  {0.028f, 0.100f, 0.058f}, kBlack, 12},
        {Shape::Box,  {0, -0.125f, 0.150f},  {0.028f, 0.080f, 0.055f}, kBlack, 28},
        {Shape::Box,  {0, -0.008f, 0.050f},  {0.008f, 0.004f, 0.060f}, kBlack},
        {Shape::Box,  {0, 0.002f, 0.058f},   {0.005f, 0.016f, 0.005f}, kSteel, 12},
        {Shape::Box,  {0, -0.045f, -0.035f}, {0.030f, 0.090f, 0.034f}, kDarkWood, -20},
        {Shape::Box,  {0, 0.010f, -0.180f},  {0.036f, 0.060f, 0.140f}, kWood, 6},
        {Shape::Box,  {0, -0.008f, -0.300f}, {0.040f, 0.090f, 0.140f}, kWood, 6},
        {Shape::Box,  {0, -0.014f, -0.373f}, {0.042f, 0.096f, 0.010f}, kSteel, 6},
    }},
    // A semi-automatic marksman's rifle: long barrel with a slotted flash hider, wooden handguard,
    // the scope on a side mount with its turrets, rings and lenses at both ends, a skeleton stock
    // with its cheek rest, a box magazine.
    {"Dragunov", {0, 0.035f, 0.88f}, {-0.06f, -0.05f, 0.10f}, 1.4f, {
        {Shape::Box,  {0, 0.030f, 0.050f},   {0.046f, 0.066f, 0.300f}, kSteel},
        {Shape::Tube, {0, 0.054f, 0.050f},   {0.046f, 0.024f, 0.280f}, kSteel},
        {Shape::Box,  {0, 0.030f, 0.320f},   {0.050f, 0.054f, 0.240f}, kWood},
        {Shape::Box,  {0.0255f, 0.030f, 0.290f}, {0.002f, 0.030f, 0.010f}, kDarkWood},
        {Shape::Box,  {0.0255f, 0.030f, 0.330f}, {0.002f, 0.030f, 0.010f}, kDarkWood},
        {Shape::Box,  {0.0255f, 0.030f, 0.370f}, {0.002f, 0.030f, 0.010f}, kDarkWood},
        {Shape::Tube, {0, 0.035f, 0.620f},   {0.018f, 0, 0.400f},      kSteel},
        {Shape::Tube, {0, 0.035f, 0.450f},   {0.026f, 0, 0.020f},      kSteel},
        {Shape::Tube, {0, 0.035f, 0.845f},   {0.026f, 0, 0.060f},      kBlack},
        {Shape::Tube, {0, 0.035f, 0.8755f},  {0.014f, 0, 0.002f},      kBore},
        {Shape::Tube, {0, 0.112f, 0.050f},   {0.034f, 0, 0.300f},      kBlack},
        {Shape::Tube, {0, 0.112f, 0.220f},   {0.052f, 0, 0.060f},      kBlack},
        {Shape::Tube, {0, 0.112f, -0.115f},  {0.046f, 0, 0.050f},      kBlack},
        {Shape::Tube, {0, 0.112f, 0.251f},   {0.042f, 0, 0.004f},      kLens},
        {Shape::Tube, {0, 0.112f, -0.141f},  {0.036f, 0, 0.004f},      kLens},
        {Shape::Post, {0, 0.135f, 0.060f},   {0.020f, 0.018f, 0.020f}, kBlack},
        {Shape::Tube, {0.024f, 0.112f, 0.060f}, {0.020f, 0.020f, 0.018f}, kBlack},
        {Shape::Tube, {0, 0.112f, -0.030f},  {0.040f, 0, 0.012f},      kSteel},
        {Shape::Tube, {0, 0.112f, 0.140f},   {0.040f, 0, 0.012f},      kSteel},
        {Shape::Box,  {0, 0.078f, 0.050f},   {0.020f, 0.040f, 0.080f}, kBlack},
        {Shape::Box,  {0, -0.050f, 0.120f},  {0.028f, 0.110f, 0.070f}, kBlack, 8},
        {Shape::Box,  {0, -0.010f, 0.010f},  {0.008f, 0.004f, 0.060f}, kBlack},
        {Shape::Box,  {0, 0.000f, 0.018f},   {0.005f, 0.016f, 0.005f}, kSteel, 12},
        {Shape::Box,  {0, -0.045f, -0.050f}, {0.030f, 0.090f, 0.034f}, kDarkWood, -20},
        {Shape::Box,  {0, 0.030f, -0.250f},  {0.040f, 0.040f, 0.280f}, kWood},
        {Shape::Box,  {0, 0.056f, -0.270f},  {0.036f, 0.014f, 0.140f}, kBlack},
        {Shape::Box,  {0, -0.055f, -0.300f}, {0.040f, 0.050f, 0.200f}, kWood},
        {Shape::Box,  {0, -0.010f, -0.405f}, {0.046f, 0.150f, 0.040f}, kDarkWood},
    }},
    // The photo camera: body, a two-step lens barrel with its glass, the viewfinder's hump, the
    // shutter button, a grip on the right.
    {"PhotoCamera", {0, 0, 0.09f}, {-0.08f, 0.03f, 0.10f}, 0.2f, {
        {Shape::Box,  {0, 0, 0},             {0.130f, 0.080f, 0.050f}, kBlack},
        {Shape::Box,  {0, 0.0405f, 0},       {0.124f, 0.002f, 0.044f}, kSteel},
        {Shape::Box,  {0.052f, -0.004f, 0.010f}, {0.030f, 0.074f, 0.044f}, kPolymer},
        {Shape::Tube, {0, 0, 0.040f},        {0.066f, 0, 0.030f},      kPolymer},
        {Shape::Tube, {0, 0, 0.058f},        {0.068f, 0, 0.008f},      kSteel},
        {Shape::Tube, {0, 0, 0.074f},        {0.058f, 0, 0.026f},      kPolymer},
        {Shape::Tube, {0, 0, 0.086f},        {0.046f, 0, 0.004f},      kLens},
        {Shape::Box,  {0, 0.050f, -0.002f},  {0.040f, 0.020f, 0.040f}, kBlack},
        {Shape::Post, {0.040f, 0.046f, 0},   {0.014f, 0.010f, 0.014f}, kSteel},
        {Shape::Post, {-0.040f, 0.045f, 0},  {0.022f, 0.008f, 0.022f}, kSteel},
        // The back the player looks at: the screen, the eyepiece and the thumb's buttons.
        {Shape::Box,  {-0.012f, -0.004f, -0.0255f}, {0.072f, 0.048f, 0.002f}, kScreen},
        {Shape::Box,  {0, 0.050f, -0.0225f}, {0.026f, 0.016f, 0.006f}, kPolymer},
        {Shape::Post, {0.040f, 0.012f, -0.0255f}, {0.010f, 0.002f, 0.010f}, kSteel, 90},
        {Shape::Post, {0.040f, -0.012f, -0.0255f}, {0.010f, 0.002f, 0.010f}, kSteel, 90},
    }},
    // A bolt-action sniper rifle: slim receiver, long heavy barrel with a crown, a long scope on two
    // rings with its turrets and lenses, the bolt handle and knob out to the right, a one-piece
    // stock, trigger guard and a small fixed magazine.
    {"M24", {0, 0.030f, 0.95f}, {-0.06f, -0.05f, 0.10f}, 1.5f, {
        {Shape::Tube, {0, 0.030f, 0.060f},   {0.040f, 0.050f, 0.260f}, kSteel},
        {Shape::Tube, {0, 0.030f, 0.600f},   {0.022f, 0, 0.700f},      kSteel},
        {Shape::Tube, {0, 0.030f, 0.930f},   {0.028f, 0, 0.040f},      kBlack},
        {Shape::Tube, {0, 0.030f, 0.9505f},  {0.014f, 0, 0.002f},      kBore},
        {Shape::Tube, {0, 0.100f, 0.080f},   {0.036f, 0, 0.360f},      kBlack},
        {Shape::Tube, {0, 0.100f, 0.280f},   {0.054f, 0, 0.070f},      kBlack},
        {Shape::Tube, {0, 0.100f, -0.120f},  {0.048f, 0, 0.060f},      kBlack},
        {Shape::Tube, {0, 0.100f, 0.316f},   {0.044f, 0, 0.004f},      kLens},
        {Shape::Tube, {0, 0.100f, -0.151f},  {0.038f, 0, 0.004f},      kLens},
        {Shape::Post, {0, 0.124f, 0.080f},   {0.022f, 0.016f, 0.022f}, kBlack},
        {Shape::Tube, {0.024f, 0.100f, 0.080f}, {0.016f, 0.022f, 0.022f}, kBlack},
        {Shape::Tube, {0, 0.100f, 0.000f},   {0.042f, 0, 0.014f},      kSteel},
        {Shape::Tube, {0, 0.100f, 0.160f},   {0.042f, 0, 0.014f},      kSteel},
        {Shape::Box,  {0, 0.066f, 0.080f},   {0.018f, 0.030f, 0.180f}, kBlack},
        {Shape::Box,  {0.045f, 0.040f, -0.020f}, {0.050f, 0.010f, 0.010f}, kSteel},
        {Shape::Ball, {0.074f, 0.040f, -0.020f}, {0.020f, 0.020f, 0.020f}, kBlack},
        {Shape::Box,  {0, -0.015f, 0.300f},  {0.050f, 0.045f, 0.420f}, kTan},
        {Shape::Box,  {0, -0.020f, 0.060f},  {0.044f, 0.040f, 0.180f}, kTan},
        {Shape::Box,  {0, -0.044f, 0.060f},  {0.030f, 0.030f, 0.060f}, kBlack},
        {Shape::Box,  {0, -0.046f, 0.000f},  {0.008f, 0.004f, 0.050f}, kBlack},
        {Shape::Box,  {0, -0.036f, 0.008f},  {0.005f, 0.016f, 0.005f}, kSteel, 12},
        {Shape::Box,  {0, -0.050f, -0.060f}, {0.032f, 0.090f, 0.036f}, kTan, -18},
        {Shape::Box,  {0, 0.000f, -0.280f},  {0.042f, 0.090f, 0.320f}, kTan, 4},
        {Shape::Box,  {0, 0.048f, -0.300f},  {0.034f, 0.018f, 0.160f}, kTan, 4},
        {Shape::Box,  {0, -0.010f, -0.445f}, {0.046f, 0.140f, 0.030f}, kBlack},
    }},
};
// clang-format on

// The part's shape as a mesh size and the turn that lays it in place.
Vec3 MeshSize(const Part& p) {
    switch (p.shape) {
        case Shape::Tube:
            return {p.size.x, p.size.z,
                    p.size.y > 0 ? p.size.y : p.size.x};  // the cylinder's height becomes its length
        case Shape::Post:
            return {p.size.x, p.size.y, p.size.x};
        default:
            return p.size;
    }
}

Quat PartTurn(const Part& p) { return Quat::Euler((p.shape == Shape::Tube ? 90 : 0) + p.pitch, 0, 0); }

engine::GameObject& AddPart(engine::Engine& e, engine::Transform& parent, const std::string& name, const Part& p) {
    engine::GameObject& o = e.CreateObject(name, &parent);
    o.layer = parent.gameObject().layer;
    o.transform().localPosition = p.centre;
    o.transform().localRotation = PartTurn(p);
    auto mr = o.AddComponent<MeshRenderer>();
    mr->color = p.color;
    mr->size = MeshSize(p);
    switch (p.shape) {
        case Shape::Tube:
        case Shape::Post:
            mr->primitive = PrimitiveType::Cylinder;
            break;
        case Shape::Ball:
            mr->primitive = PrimitiveType::Sphere;
            break;
        default:
            mr->primitive = PrimitiveType::Box;
            break;
    }
    // Glass catches the sky a little, even on the shaded side.
    if (p.color.r == kLens.r && p.color.g == kLens.g && p.color.b == kLens.b) mr->emissive = kLensGlow;
    if (p.color.r == kScreen.r && p.color.g == kScreen.g && p.color.b == kScreen.b) mr->emissive = kScreenGlow;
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

WeaponBounds WeaponModelBounds(int index) {
    WeaponBounds b;
    if (index < 0 || index >= WeaponModelCount()) return b;
    b.min = {1e9f, 1e9f, 1e9f};
    b.max = {-1e9f, -1e9f, -1e9f};
    for (const Part& p : kModels[static_cast<std::size_t>(index)].parts) {
        // The corners of the part's box, turned as the part is (a cylinder lies inside its box).
        const Vec3 half = MeshSize(p) * 0.5f;
        const Quat turn = PartTurn(p);
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z};
            const Vec3 at = p.centre + turn * corner;
            b.min = Vec3::Min(b.min, at);
            b.max = Vec3::Max(b.max, at);
        }
    }
    return b;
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
