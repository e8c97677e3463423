/*
 * Turns a figure of plain part objects into a dressed person by giving each part a model shape and
 * hanging extra pieces on it. Start calls Dress, which works from the head through neck, torso and
 * arms down to the legs. Choices left open by the role are drawn from one number, the seed field
 * or a hash of the object's name and place, with a salt for each. Parts are looked up by name, and
 * a missing one is skipped together with what would hang from it.
 */
#include "Figure.h"

#include <cmath>

#include "MeshRenderer.h"

namespace render {

using engine::Color;
using engine::Transform;
using engine::Vec3;

namespace {

// A small, well-mixed hash: each look choice takes its own salt, so changing one does not shift
// the others.
std::uint32_t LookHash(std::uint32_t x) {
    // Each step can be undone (a shift folded in, or an odd multiplier in 32 bits), so two
    // different inputs never share a result. Input 0 gives 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Seed and salt alone decide a choice: nothing is stored between calls, so their order does not
// matter.
struct Chooser {
    std::uint32_t seed;
    // One of n, the same for the same seed and salt.
    int Pick(std::uint32_t salt, int n) const {
        // The unsigned product wraps, which is well defined. n is the divisor and must be above 0;
        // with n = 3 the result is 0, 1 or 2.
        return static_cast<int>(LookHash(seed * 2654435761U + salt) % static_cast<std::uint32_t>(n));
    }
    // True with the given chance in a hundred.
    bool Chance(std::uint32_t salt, int percent) const { return Pick(salt, 100) < percent; }
};

// Dress passes the lengths of these tables to Pick as plain numbers (5 skins, 6 hair colours, 5
// styles, 3 shoes), so a table that grows or shrinks needs its number changed too.
constexpr Color kSkins[] = {{0.93f, 0.76f, 0.62f, 1},
                            {0.86f, 0.67f, 0.53f, 1},
                            {0.74f, 0.54f, 0.4f, 1},
                            {0.56f, 0.39f, 0.27f, 1},
                            {0.4f, 0.27f, 0.19f, 1}};
constexpr Color kHair[] = {{0.07f, 0.06f, 0.05f, 1}, {0.22f, 0.14f, 0.08f, 1}, {0.42f, 0.28f, 0.15f, 1},
                           {0.78f, 0.63f, 0.38f, 1}, {0.58f, 0.57f, 0.55f, 1}, {0.5f, 0.2f, 0.1f, 1}};
// "hair.short" stands twice to give it two chances in five.
constexpr const char* kHairStyles[] = {"hair.short", "hair.short", "hair.long", "hair.bun", "hair.bald"};
constexpr Color kShoes[] = {{0.08f, 0.08f, 0.08f, 1}, {0.3f, 0.2f, 0.12f, 1}, {0.18f, 0.15f, 0.12f, 1}};

// Widths of the torso (across, deep) and of the limbs, by build.
struct Build {
    float across = 1, deep = 1, limbs = 1;
};
// An empty or unknown name falls through to factors of 1, the average build.
Build BuildOf(const std::string& b) {
    if (b == "slim") return {0.88f, 0.9f, 0.88f};
    if (b == "broad") return {1.16f, 1.14f, 1.15f};
    if (b == "tall") return {0.94f, 0.95f, 0.94f};
    if (b == "short") return {1.06f, 1.06f, 1.05f};
    return {};
}

// Hashes the name byte by byte, then mixes in the place in tenths of a unit (x = 1.26 counts as
// 13), so people who share a name but stand apart can still look different. It never returns 0,
// the value that means "no seed given" in the seed field.
std::uint32_t NameSeed(const engine::GameObject& o) {
    std::uint32_t h = 2166136261U;
    for (char c : o.name) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    Vec3 p = o.transform().position();
    h ^= LookHash(static_cast<std::uint32_t>(std::lround(p.x * 10)) * 31U +
                  static_cast<std::uint32_t>(std::lround(p.z * 10)));
    return h == 0 ? 1 : h;
}

// Takes null so that the result of a Find can be passed straight in; a missing part and a part
// without a renderer both come back as null.
MeshRenderer* RendererOf(Transform* t) {
    if (!t) return nullptr;
    auto mr = t->gameObject().GetComponent<MeshRenderer>();
    return mr ? mr.get() : nullptr;
}

// Leaves the colour alone, which is how parts keep the one the level gave them. An omitted offset
// puts back zero rather than keeping the old one.
void Shape(MeshRenderer& mr, const char* model, Vec3 size, Vec3 offset = {}) {
    mr.primitive = PrimitiveType::Model;
    mr.model = model;
    mr.size = size;
    mr.offset = offset;
}

// The shared limb sized for a part: `top` over the joint, `length` down from there, `width` at the
// joint (the far end is three quarters of it).
void Limb(MeshRenderer& mr, float width, float length, float top = 0) {
    Shape(mr, "person.limb", {width, length, width}, {0, top, 0});
}

}  // namespace

void Figure::Start() {
    if (!dressed_) Dress();
}

void Figure::Dress() {
    dressed_ = true;
    const Chooser pick{seed != 0 ? static_cast<std::uint32_t>(seed) : NameSeed(gameObject())};
    Transform& root = transform();
    const Build bd = BuildOf(build);
    const bool armed = role == "guard" || role == "hunter" || role == "rival";
    const bool pistol = role == "boss" || role == "target";
    const bool suited = role == "boss" || role == "dealer" || role == "buyer";
    // Each choice in Dress has its own salt, 1 to 10. Reusing a number would tie two choices
    // together, and renumbering one would change how existing people look.
    const Color skin = kSkins[pick.Pick(1, 5)];
    const Color hair = kHair[pick.Pick(2, 6)];
    const Color shoes = role == "guard" || role == "hunter" ? kShoes[2] : kShoes[pick.Pick(3, 3)];

    // Adds (or finds again) a worn piece under `parent`: a shape and nothing else.
    auto wear = [this](Transform* parent, const char* name, const char* model, Color c, Vec3 at = {},
                       Vec3 size = {1, 1, 1}) -> MeshRenderer* {
        if (!parent) return nullptr;
        Transform* t = nullptr;
        // The name is the key for reuse among the parent's direct children, so two pieces under
        // one parent need different names.
        for (engine::GameObject* child : parent->children())
            if (child->name == name) t = &child->transform();
        if (!t) t = &engine().CreateObject(name, parent).transform();
        t->localPosition = at;
        auto mr = t->gameObject().GetComponent<MeshRenderer>();
        if (!mr) mr = t->gameObject().AddComponent<MeshRenderer>();
        Shape(*mr, model, size);
        mr->color = c;
        // Small pieces add nothing to a figure's shadow but their cost in the shadow map.
        mr->castShadows = std::string(name) == "Shin" || std::string(name) == "Coat" || std::string(name) == "Pack";
        return mr.get();
    };

    Transform* head = root.Find("Head");
    if (MeshRenderer* mr = RendererOf(head)) {
        Shape(*mr, "person.head", {1, 1, 1});
        mr->color = skin;
        const char* style = kHairStyles[pick.Pick(4, 5)];
        wear(head, "Hair", style, hair);
        // The style is compared as std::string because == on two char pointers would compare
        // addresses, not text. Only short and bald styles can get a beard, with a chance of 25 in
        // 100.
        if (std::string(style) != "hair.long" && std::string(style) != "hair.bun" && pick.Chance(5, 25))
            wear(head, "Beard", "hair.beard", hair);
        const char* hat = nullptr;
        Color hatColour{1, 1, 1, 1};
        if (role == "guard") {
            hat = pick.Chance(6, 50) ? "hat.helmet" : "hat.beret";
            hatColour = std::string(hat) == "hat.helmet" ? Color{0.3f, 0.34f, 0.24f, 1} : Color{0.14f, 0.14f, 0.16f, 1};
        } else if (role == "hunter") {
            hat = pick.Chance(6, 50) ? "hat.flatcap" : "hat.beret";
            hatColour = {0.33f, 0.35f, 0.22f, 1};
        } else if (role == "rival") {
            hat = "hat.bandana";
            hatColour = pick.Chance(6, 50) ? Color{0.72f, 0.14f, 0.12f, 1} : Color{0.85f, 0.7f, 0.15f, 1};
        } else if (role == "boss") {
            hat = "hat.beret";
            hatColour = {0.08f, 0.08f, 0.09f, 1};
        } else if (role == "photo") {
            hat = "hat.flatcap";
            hatColour = {0.5f, 0.42f, 0.3f, 1};
        } else if (role == "civilian" || role.empty()) {
            // One draw from 0 to 99 is split into bands: 0 to 24 a sun hat, 25 to 37 a flat cap
            // (13 in 100), the rest bareheaded.
            int h = pick.Pick(6, 100);
            if (h < 25) {
                hat = "hat.sun";
                hatColour = {0.86f, 0.76f, 0.5f, 1};
            } else if (h < 38) {
                hat = "hat.flatcap";
                hatColour = {0.35f + 0.1f * static_cast<float>(pick.Pick(7, 3)), 0.3f, 0.25f, 1};
            }
        }
        if (hat) wear(head, "Hat", hat, hatColour);
        if (role == "boss" || (role == "target" && pick.Chance(8, 60)))
            wear(head, "Shades", "gear.shades", {1, 1, 1, 1});
    }
    if (MeshRenderer* mr = RendererOf(root.Find("Neck"))) {
        // Starts 0.07 above the joint and runs 0.14 down, so the neck is centred on its object.
        Limb(*mr, 0.1f * bd.limbs, 0.14f, 0.07f);
        mr->color = skin;
    }

    Transform* torso = root.Find("Torso");
    float across = bd.across, deep = bd.deep;
    // The box size has to be read before Shape overwrites it. A box 0.55 wide gives 0.55 / 0.44 =
    // 1.25, which a broad build raises to 1.16 * 1.25 = 1.45; a box of 0.44 by 0.24 leaves the
    // build's factors as they are.
    if (MeshRenderer* mr = RendererOf(torso)) {
        // The level widens a stocky person's torso box; the shaped torso keeps that girth.
        if (mr->primitive == PrimitiveType::Box && mr->size.x > 0.01f) {
            across *= mr->size.x / 0.44f;
            deep *= mr->size.z / 0.24f;
        }
        Shape(*mr, "person.torso", {across, 1, deep});
        // Still the level's colour, since Shape does not touch it; the boss's jacket and the long
        // sleeves are derived from it.
        const Color shirt = mr->color;
        if (role == "guard")
            wear(torso, "Vest", "person.vest",
                 pick.Chance(9, 50) ? Color{0.2f, 0.24f, 0.17f, 1} : Color{0.13f, 0.13f, 0.14f, 1}, {},
                 {across, 1, deep});
        else if (role == "hunter") {
            wear(torso, "Vest", "person.vest", {0.36f, 0.38f, 0.25f, 1}, {}, {across, 1, deep});
            wear(torso, "Pack", "gear.pack", {0.3f, 0.3f, 0.22f, 1}, {}, {across, 1, deep});
        } else if (role == "boss") {
            wear(torso, "Jacket", "person.jacket",
                 {shirt.r * 1.3f + 0.02f, shirt.g * 1.3f + 0.02f, shirt.b * 1.3f + 0.03f, 1}, {}, {across, 1, deep});
        } else if (role == "photo" || ((role == "civilian" || role.empty()) && pick.Chance(10, 30))) {
            wear(torso, "Bag", "gear.bag", {0.42f, 0.29f, 0.17f, 1}, {}, {across, 1, deep});
        }
        // Each shoulder moves out with torso and limb width: 0.2 + 0.055 = 0.255 from the middle
        // for an average build, about 0.295 for a broad one without a widened box.
        for (int side = 0; side < 2; ++side) {
            const float sx = side == 0 ? -1.0f : 1.0f;
            Transform* upper = torso->Find(side == 0 ? "ArmUpperL" : "ArmUpperR");
            if (!upper) continue;
            // The shoulder joint sits in the shaped shoulder, wherever the build puts it.
            upper->localPosition = {sx * (0.2f * across + 0.055f * bd.limbs), 0.255f, 0};
            if (MeshRenderer* u = RendererOf(upper)) Limb(*u, 0.112f * bd.limbs, 0.32f);
            Transform* lower = upper->Find(side == 0 ? "ArmLowerL" : "ArmLowerR");
            if (!lower) continue;
            // The elbow drop equals the upper arm's length, and the hand's and gun's drop of 0.29
            // equals the forearm's. Change a length and its matching offset together, or the arm
            // shows a gap or overlap.
            lower->localPosition = {0, -0.32f, 0};
            if (MeshRenderer* l = RendererOf(lower)) {
                Limb(*l, 0.09f * bd.limbs, 0.29f);
                if (suited) l->color = shirt;  // long sleeves; everyone else's are rolled up
            }
            wear(lower, "Hand", "person.hand", skin, {0, -0.29f, 0}, {bd.limbs, 1, bd.limbs});
            if (side == 1 && (armed || pistol))
                wear(lower, "Gun", armed ? "gear.rifle" : "gear.pistol", {1, 1, 1, 1}, {0, -0.29f, 0});
        }
    }

    Transform* legs = root.Find("Legs");
    if (MeshRenderer* mr = RendererOf(legs)) Shape(*mr, "person.hips", {across, 1, deep});
    for (const char* path : {"Legs/LegL", "Legs/LegR"}) {
        Transform* leg = root.Find(path);
        MeshRenderer* mr = RendererOf(leg);
        if (!mr) continue;
        Limb(*mr, 0.176f * bd.limbs, 0.45f);
        // wear sets a size of 1, so Limb must come after it to give the shin its real measures.
        // The shin hangs at the thigh's far end, 0.45 down, where the thigh has narrowed to 0.132
        // and the shin begins at 0.124 (average build).
        MeshRenderer* shin = wear(leg, "Shin", "person.limb", mr->color, {0, -0.45f, 0});
        if (shin) Limb(*shin, 0.124f * bd.limbs, 0.41f);
        if (shin) wear(&shin->transform(), "Shoe", "person.shoe", shoes, {}, {bd.limbs, 1, 1});
    }
}

void Figure::Describe(engine::Describer<Figure>& d) {
    d.field("role", &Figure::role);
    d.field("build", &Figure::build);
    d.field("seed", &Figure::seed);
}

}  // namespace render
