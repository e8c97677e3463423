/*
 * Turns the mission's open objectives into marks with world positions, and those into
 * arrow-and-distance texts on the HUD. Collect matches the objectives against people, pick-ups and
 * level places; the two LateUpdate methods choose the nearest person or item per objective and
 * format its bearing from the player's position and view. Place marks get rows of their own under
 * the panel's entries. Objects are looked up on a timer, but whether each one still counts is
 * checked on every call, so a mark disappears at once while a new object may take a moment to
 * show.
 */
#include "platform/kit/ObjectiveMarks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/kit/HudReadouts.h"
#include "platform/kit/Markers.h"
#include "platform/kit/MissionHooks.h"
#include "platform/kit/PlayerController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Style.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UIRect.h"

namespace kit {

using engine::Vec3;

namespace {

// Height is left out, so a target on a roof straight above counts as distance 0.
float GroundDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The player's feet and the view's forward; false without a player.
bool PlayerView(engine::Engine& e, Vec3& at, Vec3& forward) {
    PlayerController* pc = ScenePlayer(e);
    if (!pc) return false;
    at = pc->transform().position();
    // Without a camera the body's own facing stands in for the view.
    forward = pc->mainCamera ? pc->mainCamera->forward() : pc->transform().forward();
    return true;
}

// A person's or item's name against the open objectives: the town is full of people and this runs
// every frame, so the whitespace is stripped only from a name that has some.
bool Wanted(const std::unordered_set<std::string>& wanted, const std::string& name) {
    // The cast matters for names with non-ASCII bytes: isspace is undefined for a negative char.
    const bool spaced =
        std::any_of(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    return wanted.count(spaced ? ObjectiveName(name) : name) > 0;
}

}  // namespace

// ---------------------------------------------------------------- the level's places

void ObjectiveMarker::Update() {
    // Once set, reached is not cleared here, so walking away again does not bring the mark back.
    if (reached || reachRadius <= 0) return;
    Vec3 at, forward;
    if (PlayerView(engine(), at, forward) && GroundDistance(at, transform().position()) <= reachRadius) reached = true;
}

void ObjectiveMarker::Describe(engine::Describer<ObjectiveMarker>& d) {
    d.field("label", &ObjectiveMarker::label);
    d.field("objective", &ObjectiveMarker::objective);
    d.field("kind", &ObjectiveMarker::kind);
    d.field("reachRadius", &ObjectiveMarker::reachRadius);
    d.field("reached", &ObjectiveMarker::reached);
}

// ---------------------------------------------------------------- gathering

std::vector<ObjectiveMark> ObjectiveMarks::Collect(engine::Engine& e) {
    std::vector<ObjectiveMark> out;
    MissionHooks* hooks = MissionHooks::Find();
    if (!hooks) return out;
    std::unordered_set<std::string> wanted;
    for (const auto& o : hooks->OpenObjectives()) wanted.insert(o.target);
    // With nothing open the scene is not searched at all, and the scan timer stays as it was.
    if (wanted.empty()) return out;

    // Unscaled time keeps the scans coming at the same real rate in slow motion. nextScan_ starts
    // at -1, so the first call that gets here scans at once; after a scan at 10.2 the next comes
    // at 10.7 or later.
    const double now = e.time.unscaledTimeAsDouble();
    if (now >= nextScan_) {
        pickUps_.clear();
        for (engine::GameObject* o : e.FindGameObjectsWithTag("PickUp")) pickUps_.push_back(o->ref());
        places_ = e.FindObjectsOfType<ObjectiveMarker>(true);
        nextScan_ = now + 0.5;
    }
    for (auto& ref : healths_.Get(e)) {
        // One look at the handle per person.
        CharacterHealth* h = ref.get();
        // Checked on each call, not per scan, so a target that dies loses its mark in the same
        // frame.
        if (!h || h->dead || !h->gameObject().activeInHierarchy()) continue;
        const std::string& name = h->gameObject().name;
        if (Wanted(wanted, name))
            out.push_back({ObjectiveName(name), DisplayName(name), "", MarkKind::Person, h->transform().position()});
    }
    // The list can be up to half a second old: an item taken since then is caught by the reference
    // and active checks, while one dropped since then waits for the next scan.
    for (auto& o : pickUps_)
        if (o && o->activeInHierarchy() && Wanted(wanted, o->name))
            out.push_back(
                {ObjectiveName(o->name), DisplayName(o->name), "", MarkKind::Item, o->transform().position()});
    for (auto& ref : places_) {
        ObjectiveMarker* m = ref.get();
        if (!m || m->reached || !m->isEnabled() || !m->gameObject().activeInHierarchy()) continue;
        // A place without an objective passes here; the early return above already made sure that
        // something is open.
        if (!m->objective.empty() && !wanted.count(m->objective)) continue;
        // The object's name serves twice: as the label when none was set, and with its whitespace
        // removed as the text key, so "Photo Spot" gives "place.PhotoSpot". Renaming the object
        // therefore also changes which translation is found.
        out.push_back({m->objective, m->label.empty() ? DisplayName(m->gameObject().name) : m->label,
                       "place." + ObjectiveName(m->gameObject().name), m->kind, m->transform().position()});
    }
    return out;
}

// ---------------------------------------------------------------- bearings

Bearing BearingTo(Vec3 offset, Vec3 forward) {
    // The forward vector is flattened and brought back to length 1, so looking up or down does not
    // shrink the parts computed below.
    float fx = forward.x, fz = forward.z;
    const float len = std::sqrt(fx * fx + fz * fz);
    if (len > 1e-5f) {
        fx /= len;
        fz /= len;
    } else {
        fx = 0;
        fz = 1;  // looking straight up or down: north is ahead
    }
    // The offset split along the view and to its right. With forward (0, 0, 1) and offset (3, 0,
    // 4), ahead is 4 and right is 3: distance 5, angle about 37 degrees clockwise.
    const float ahead = offset.x * fx + offset.z * fz;
    const float right = offset.x * fz - offset.z * fx;
    Bearing b;
    b.distance = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    // Standing on the point gives no usable direction, so it reads as straight ahead.
    b.angle = b.distance > 1e-4f ? std::atan2(right, ahead) * 180.0f / engine::Mathf::PI : 0.0f;
    return b;
}

std::string BearingText(const Bearing& b) {
    // Clockwise from ahead, one arrow per eighth of the circle.
    static const char* const kArrows[8] = {"\u2191", "\u2197", "\u2192", "\u2198",
                                           "\u2193", "\u2199", "\u2190", "\u2196"};
    // The remainder of a negative number is negative in C++, hence the added 8. An angle of -90
    // rounds to -2 and becomes 6, the left arrow; -180 and 180 both end at 4, the down arrow.
    const long sector = ((std::lround(b.angle / 45.0f) % 8) + 8) % 8;
    std::string dist;
    // The limit is where rounding would give "1000 m": 999.4 reads "999 m", 999.5 reads "1.0 km".
    // Kilometres are counted in whole tenths, so 1234 m becomes 12 and then "1.2 km".
    if (b.distance < 999.5f) {
        dist = std::to_string(std::lround(b.distance)) + " m";
    } else {
        const long tenths = std::lround(b.distance / 100.0f);
        dist = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " km";
    }
    return std::string(kArrows[sector]) + " " + dist;
}

// ---------------------------------------------------------------- the target panel

namespace {

constexpr engine::Color kBearingColour{1, 0.85f, 0.3f, 1};

// Finds the named text or makes it. Position, width, alignment and style apply when it is made; a
// text that already exists keeps its own look, and the arguments for it are ignored.
ui::Text& TextChild(engine::GameObject& parent, const std::string& name, float x, float width,
                    ui::TextAlignment align) {
    if (engine::Transform* t = parent.transform().Find(name))
        if (auto text = t->gameObject().GetComponent<ui::Text>()) return *text;
    engine::GameObject& o = engine::Component::engine().CreateObject(name, &parent.transform());
    o.layer = parent.layer;
    auto rect = o.AddComponent<ui::UIRect>();
    rect->sizeDelta = {width, 28};
    o.transform().localPosition = {x, 0, 0};
    auto text = o.AddComponent<ui::Text>();
    text->fontSize = ui::style::kCaption;
    text->scaleLimit = 1.25f;  // the rows are tight
    text->alignment = align;
    text->color = kBearingColour;
    return *text;
}

}  // namespace

// Rows are made on first need and reused afterwards. A slot whose row object has been destroyed
// gets a new one. The "Place" prefix of the name is what LateUpdate uses to tell these rows from
// the objectives' entries, as both are children of this object.
engine::GameObject& ObjectiveBearings::PlaceRow(std::size_t i) {
    while (rows_.size() <= i) rows_.emplace_back();
    if (!rows_[i]) {
        engine::GameObject& row = engine().CreateObject("Place" + std::to_string(i), &transform());
        row.layer = gameObject().layer;
        auto rect = row.AddComponent<ui::UIRect>();
        rect->sizeDelta = {232, 32};
        auto img = row.AddComponent<ui::Image>();
        img->color = {1, 0.85f, 0.3f, 0.12f};
        img->raycastTarget = false;
        TextChild(row, "Name", -40, 140, ui::TextAlignment::MiddleLeft).color = {1, 1, 1, 1};
        TextChild(row, "Where", 76, 76, ui::TextAlignment::MiddleCenter);
        rows_[i] = row.ref();
    }
    return *rows_[i];
}

void ObjectiveBearings::LateUpdate() {
    Vec3 at, forward;
    MissionHooks* hooks = MissionHooks::Find();
    // Without a mission or a player the panel keeps what it last showed.
    if (!hooks || !PlayerView(engine(), at, forward)) return;
    // Needed beside the marks: an entry without a mark may be met or merely not in the level yet,
    // and this set tells the two apart.
    std::unordered_set<std::string> open;
    for (const auto& o : hooks->OpenObjectives()) open.insert(o.target);
    const std::vector<ObjectiveMark> marks = marks_.Collect(engine());
    if (open.empty()) {
        // Decided (or nothing to do): no bearing to follow, and no tick for what was not met.
        for (engine::GameObject* entry : transform().children())
            if (engine::Transform* t = entry->transform().Find("Where"))
                if (auto text = t->gameObject().GetComponent<ui::Text>()) text->text.clear();
        for (auto& row : rows_)
            if (row && row->activeSelf()) row->SetActive(false);
        placesShown = 0;
        firstBearing.clear();
        return;
    }

    // The objectives' entries: the nearest of each one's people or items.
    float lowest = std::numeric_limits<float>::max();
    bool first = true;
    firstBearing.clear();
    for (engine::GameObject* entry : transform().children()) {
        // Hidden entries and this component's own rows are skipped; counting the rows would push
        // the lowest position further down each frame.
        if (!entry->activeSelf() || entry->name.rfind("Place", 0) == 0) continue;
        lowest = std::min(lowest, entry->transform().localPosition.y);
        std::string where = "\u2713";  // met
        // The entry's object name has to equal the objective's target exactly, since it is
        // compared without removing whitespace.
        if (open.count(entry->name)) {
            const ObjectiveMark* nearest = nullptr;
            float best = std::numeric_limits<float>::max();
            for (const ObjectiveMark& m : marks) {
                if (m.objective != entry->name || (m.kind != MarkKind::Person && m.kind != MarkKind::Item)) continue;
                const float d = GroundDistance(m.position, at);
                if (d < best) {
                    best = d;
                    nearest = &m;
                }
            }
            where = nearest ? BearingText(BearingTo(nearest->position - at, forward)) : "?";
        }
        ui::Text& text = TextChild(*entry, "Where", 76, 76, ui::TextAlignment::MiddleCenter);
        if (text.text != where) text.text = where;
        if (first) firstBearing = where;
        first = false;
    }

    // The places, one row each under the entries.
    if (lowest == std::numeric_limits<float>::max()) lowest = rowStep * 4;
    std::size_t n = 0;
    for (const ObjectiveMark& m : marks) {
        if (m.kind != MarkKind::Spot && m.kind != MarkKind::Zone) continue;
        engine::GameObject& row = PlaceRow(n);
        // Each row goes one step further down: with the lowest entry at -80 and a step of 40, the
        // rows sit at -120, -160 and so on.
        row.transform().localPosition = {0, lowest - rowStep * static_cast<float>(n + 1), 0};
        ui::Text& name = TextChild(row, "Name", -40, 140, ui::TextAlignment::MiddleLeft);
        const std::string label = ui::TrOr(m.textKey, m.label);
        if (name.text != label) name.text = label;
        const std::string where = BearingText(BearingTo(m.position - at, forward));
        ui::Text& text = TextChild(row, "Where", 76, 76, ui::TextAlignment::MiddleCenter);
        if (text.text != where) text.text = where;
        if (!row.activeSelf()) row.SetActive(true);
        ++n;
    }
    // Rows left over from a frame with more places are hidden, not destroyed, so they can be used
    // again.
    for (std::size_t i = n; i < rows_.size(); ++i)
        if (rows_[i] && rows_[i]->activeSelf()) rows_[i]->SetActive(false);
    placesShown = static_cast<int>(n);
}

// Rebuilds the whole line each frame in the order of the open objectives. Without a mission or a
// player the line stays empty, which clears the old text, unlike the panel, which keeps it.
void ObjectiveBearingLine::LateUpdate() {
    auto text = GetComponent<ui::Text>();
    if (!text) return;
    Vec3 at, forward;
    MissionHooks* hooks = MissionHooks::Find();
    std::string line;
    if (hooks && PlayerView(engine(), at, forward)) {
        const std::vector<ObjectiveMark> marks = marks_.Collect(engine());
        for (const auto& o : hooks->OpenObjectives()) {
            const ObjectiveMark* nearest = nullptr;
            float best = std::numeric_limits<float>::max();
            for (const ObjectiveMark& m : marks) {
                if (m.objective != o.target || (m.kind != MarkKind::Person && m.kind != MarkKind::Item)) continue;
                const float d = GroundDistance(m.position, at);
                if (d < best) {
                    best = d;
                    nearest = &m;
                }
            }
            // An objective with no mark is left out entirely; the panel shows "?" for it.
            if (!nearest) continue;
            if (!line.empty()) line += "   ";
            line += PersonName(o.target) + " " + BearingText(BearingTo(nearest->position - at, forward));
        }
    }
    if (text->text != line) text->text = line;
}

void ObjectiveBearings::Describe(engine::Describer<ObjectiveBearings>& d) {
    d.field("rowStep", &ObjectiveBearings::rowStep);
    d.field("placesShown", &ObjectiveBearings::placesShown);
    d.field("firstBearing", &ObjectiveBearings::firstBearing);
}

}  // namespace kit
