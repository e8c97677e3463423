/*
 * Gives the fuzz targets their common setup, a component to load and call, and helpers for scratch
 * files. A target calls Setup first, so the component type is registered and the log silenced
 * before an engine is built. Targets that read the input as a whole file take a path from
 * ScratchPath, pass the bytes to WriteInput and skip the input if that fails. Scene files and
 * scripts then reach the component through the names its Describe function lists.
 */
#pragma once
// Component types the fuzz targets load and call: every kind of field and operation parameter the
// reflection layer reads, so fuzzed scene files and scripts reach each conversion.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace fuzz {

using namespace engine;

enum class Mode { Idle, Walk, Run };

// Not a component: it has its own Describe so that it can be nested in Everything, both as a
// single value and as list elements.
struct Stats {
    int hp = 100;
    float armour = 0;
    std::vector<std::string> tags;
    static void Describe(Describer<Stats>& d) {
        d.field("hp", &Stats::hp);
        d.field("armour", &Stats::armour);
        d.field("tags", &Stats::tags);
    }
};

// A field or operation missing from Describe is not reachable by name, so a new member needs an
// entry there as well. The operations mostly just store their argument.
class Everything : public Component {
    LS_COMPONENT(Everything)
public:
    bool flag = false;
    std::int8_t small = 0;
    int count = 0;
    std::uint32_t mask = 0;
    long long big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Quat turn;
    Color tint;
    Mode mode = Mode::Idle;
    Ref<GameObject> target;
    Ref<Transform> anchor;
    Ref<Everything> peer;
    OpBinding onUse;
    std::vector<Ref<GameObject>> points;
    std::array<int, 3> slots{};
    Stats stats;
    std::vector<Stats> waves;

    void Set(int v) { count = v; }
    void Set(int v, float f) { count = v, speed = f; }
    void Small(std::int8_t v) { small = v; }
    void Mask(std::uint32_t v) { mask = v; }
    void Big(long long v) { big = v; }
    void Move(Vec3 v) { offset = v; }
    void Turn(Quat q) { turn = q; }
    void Tint(Color c) { tint = c; }
    void Follow(Ref<GameObject> o) { target = o; }
    void Anchor(Ref<Transform> t) { anchor = t; }
    void Peer(Ref<Everything> p) { peer = p; }
    void Label(std::string s) { label = s; }
    void Flag(bool b) { flag = b; }
    void Mode_(Mode m) { mode = m; }
    // Invokes whatever the loaded data bound to onUse.
    void Use() { onUse.Invoke(); }
    void Precise(double d) { precise = d; }

    static void Describe(Describer<Everything>& d) {
        d.field("flag", &Everything::flag).field("small", &Everything::small).field("count", &Everything::count);
        d.field("mask", &Everything::mask).field("big", &Everything::big).field("speed", &Everything::speed);
        d.field("precise", &Everything::precise).field("label", &Everything::label).field("size", &Everything::size);
        d.field("offset", &Everything::offset).field("turn", &Everything::turn).field("tint", &Everything::tint);
        d.field("mode", &Everything::mode).field("target", &Everything::target).field("anchor", &Everything::anchor);
        d.field("peer", &Everything::peer).field("onUse", &Everything::onUse).field("points", &Everything::points);
        d.field("slots", &Everything::slots).field("stats", &Everything::stats).field("waves", &Everything::waves);
        // Two overloads share the name Set, one with a single argument and one with two; the casts
        // choose between them, as the bare member address would be ambiguous.
        d.op("Set", static_cast<void (Everything::*)(int)>(&Everything::Set));
        d.op("Set", static_cast<void (Everything::*)(int, float)>(&Everything::Set));
        d.op("Small", &Everything::Small).op("Mask", &Everything::Mask).op("Big", &Everything::Big);
        d.op("Move", &Everything::Move).op("Turn", &Everything::Turn).op("Tint", &Everything::Tint);
        d.op("Follow", &Everything::Follow).op("Anchor", &Everything::Anchor).op("Peer", &Everything::Peer);
        // The method has a trailing underscore because a member called Mode would clash with the
        // enum used in this class; by name it is still called "Mode".
        d.op("Label", &Everything::Label).op("Flag", &Everything::Flag).op("Mode", &Everything::Mode_);
        d.op("Use", &Everything::Use).op("Precise", &Everything::Precise);
    }
};

// Fuzzing runs millions of inputs: the log goes nowhere.
inline void Setup() {
    // A static local runs its initializer once per process, so calling Setup for every input
    // registers the type only the first time.
    static bool once = [] {
        Logger::SetSink([](LogLevel, const std::string&) {});
        RegisterComponents<Everything>();
        return true;
    }();
    (void)once;
}

// A file or folder of this process's own for a target: "<base>/longshot-fuzz-<name>-<pid>", with
// base /dev/shm when there is one (save files are rewritten for every input), else /tmp.
inline std::string ScratchPath(const std::string& name, bool inMemory = false) {
    const std::string base = inMemory && std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    // The process id keeps fuzzers running side by side out of each other's files.
    return base + "/longshot-fuzz-" + name + "-" + std::to_string(::getpid());
}

// Writes the fuzzer's bytes to `path`; false when the file cannot be written.
inline bool WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Opening with "wb" empties the file first, so a short input leaves no tail of a longer one
    // before it.
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return true;
}

}  // namespace fuzz
