/*
 * Runs a list of bindings in order and converts such a list to and from JSON. Loading turns null,
 * a single object or an array into one vector, and saving writes an array whatever form was read.
 * A failed call is logged here and the run goes on, whereas a failed load throws to the caller.
 */
#include "BindingList.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace ui {

int BindingList::InvokeAll(const engine::Component& owner, const char* what) const {
    // A binding may edit the very list it belongs to; call from a copy.
    const std::vector<engine::OpBinding> calls(begin(), end());
    int ok = 0;
    for (const auto& b : calls) {
        try {
            b.Invoke();
            ++ok;
        } catch (const std::exception& e) {
            engine::LogError(engine::DescribeError(owner, what, e.what()));
        }
    }
    return ok;
}

}  // namespace ui

engine::json engine::Codec<ui::BindingList>::Save(const ui::BindingList& b) {
    json a = json::array();
    for (auto& e : b) a.push_back(Codec<OpBinding>::Save(e));
    return a;
}

void engine::Codec<ui::BindingList>::Load(ui::BindingList& b, const json& j, LoadContext& ctx) {
    // Filled apart from b, so a load that throws leaves the caller's list as it was.
    ui::BindingList out;
    if (j.is_null()) {
        b = std::move(out);
        return;
    }
    if (j.is_object()) {
        Codec<OpBinding>::Load(out.emplace_back(), j, ctx);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                OpBinding one;
                Codec<OpBinding>::Load(one, j[i], ctx);
                // Empty entries are dropped, so later indices in the list can differ from those in
                // the scene file.
                if (!one.empty()) out.push_back(std::move(one));
            } catch (const FieldError& e) {
                // The index counts from zero: an error in the third entry starts with "[2]: ".
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    } else {
        FieldTypeError("a binding or an array of bindings", j);
    }
    // A single object that loads as an empty binding gives an empty list, the same as null.
    if (out.size() == 1 && out[0].empty()) out.clear();
    b = std::move(out);
}
