#pragma once
// The calls a control makes when it fires: one binding or a list of them. Scene files give either
// a single {"target", "component", "op", "args"} object or an array of them.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace ui {

class BindingList : public std::vector<engine::OpBinding> {
public:
    using std::vector<engine::OpBinding>::vector;
    // Calls every binding in order. A binding that fails (missing target, component or operation,
    // wrong arguments) is logged as an error naming `owner` and `what`, and the next one still runs.
    // Returns how many ran without error.
    int InvokeAll(const engine::Component& owner, const char* what) const;
};

}  // namespace ui

template <>
struct engine::Codec<ui::BindingList> {
    static json Save(const ui::BindingList& b);
    static void Load(ui::BindingList& b, const json& j, LoadContext& ctx);
    static void Remap(ui::BindingList& b, const RefRemap& m) {
        for (auto& e : b) Codec<OpBinding>::Remap(e, m);
    }
};
