/*
 * Supplies a component whose lifecycle callbacks and Ping append label-prefixed names to one
 * process-wide list, so a test can compare the order of calls across several objects. Update stays
 * out of that list and counts itself instead, and it can throw on request to exercise a failing
 * script. The list outlives any single engine, so entries remain until a test clears them.
 */
#pragma once
// Small behaviours that record what the engine calls on them.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace enginetest {

using namespace engine;

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public Component {
    LS_COMPONENT(Recorder)
public:
    std::string label = "r";
    int updates = 0;
    bool throwInUpdate = false;
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void Update() override {
        // Counted before the throw, so a failing Update still shows in the count.
        ++updates;
        if (throwInUpdate) throw ScriptError("boom");
    }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
    void Ping(int n) { Calls().push_back(label + ".Ping" + std::to_string(n)); }
    static void Describe(Describer<Recorder>& d) {
        d.field("label", &Recorder::label);
        d.field("updates", &Recorder::updates);
        d.op("Ping", &Recorder::Ping);
    }
};

}  // namespace enginetest
