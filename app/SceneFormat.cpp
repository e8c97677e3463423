#include "SceneFormat.h"

#include <algorithm>
#include <sstream>

#include "GameSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace app {

namespace {

std::string KindOf(const engine::json& v) {
    switch (v.type()) {
        case engine::json::value_t::boolean:
            return "bool";
        case engine::json::value_t::number_integer:
        case engine::json::value_t::number_unsigned:
            return "integer";
        case engine::json::value_t::number_float:
            return "number";
        case engine::json::value_t::string:
            return "string";
        case engine::json::value_t::null:
            return "reference (object path) or none";
        case engine::json::value_t::array:
            if (v.size() == 2 || v.size() == 3 || v.size() == 4) {
                bool numbers = std::all_of(v.begin(), v.end(), [](const engine::json& x) { return x.is_number(); });
                if (numbers) return "vector of " + std::to_string(v.size());
            }
            return "list";
        case engine::json::value_t::object:
            return "object";
        default:
            return "value";
    }
}

std::string ParamKind(const engine::ParamInfo& p) {
    using K = engine::ParamInfo::Kind;
    switch (p.kind) {
        case K::Bool:
            return "bool";
        case K::Integer:
            return "integer";
        case K::Float:
            return "number";
        case K::String:
            return "string";
        case K::Vec2:
            return "x,y";
        case K::Vec3:
            return "x,y,z";
        case K::Quat:
            return "x,y,z,w";
        case K::Color:
            return "colour";
        case K::Object:
            return "object path";
        case K::Transform:
            return "transform path";
        case K::Component:
            return p.component + " path";
        default:
            return "value";
    }
}

// A default that fits on one line of a table.
std::string Shown(const engine::json& v) {
    std::string s = v.dump(-1, ' ', false, engine::json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    for (char& c : s)
        if (c == '|') c = '/';
    return "`" + s + "`";
}

}  // namespace

std::string SceneFormatReference() {
    RegisterGameTypes();
    auto& registry = engine::TypeRegistry::Get();
    auto names = registry.Names();
    std::sort(names.begin(), names.end());
    std::ostringstream out;
    out << "# Scene format: components\n\n"
           "Made by `longshot --scene-format` from the game's reflection tables; do not edit by hand\n"
           "(`tools/scene_format.sh` writes it again, and the test command fails when it is out of date).\n"
           "A scene file's object lists its components as `{ \"type\": NAME, \"fields\": { FIELD: VALUE } }`;\n"
           "fields left out keep the defaults below. References name objects by their path from a root\n"
           "(`\"Canvas/HUD/Timer\"`); button clicks and event lists name a target object, a component and\n"
           "one of its operations.\n\n";
    for (const auto& name : names) {
        const engine::TypeInfo* t = registry.Find(name);
        if (!t) continue;
        out << "## " << name << "\n\n";
        if (!t->baseNames.empty()) {
            out << "Also found as:";
            for (auto& b : t->baseNames) out << " `" << b << "`";
            out << "\n\n";
        }
        std::shared_ptr<engine::Component> fresh = t->create ? t->create() : nullptr;
        if (!t->fields.empty()) {
            out << "| field | kind | default |\n|---|---|---|\n";
            for (const auto& f : t->fields) {
                engine::json v = fresh ? f.save(t->cast(fresh.get())) : engine::json();
                out << "| `" << f.name << "` | " << KindOf(v) << " | " << (fresh ? Shown(v) : "") << " |\n";
            }
            out << "\n";
        }
        if (!t->ops.empty()) {
            out << "Operations:";
            for (const auto& op : t->ops) {
                out << " `" << op.name << "(";
                for (std::size_t i = 0; i < op.params.size(); ++i) out << (i ? ", " : "") << ParamKind(op.params[i]);
                out << ")`";
            }
            out << "\n\n";
        }
        if (t->fields.empty() && t->ops.empty()) out << "No fields.\n\n";
    }
    return out.str();
}

}  // namespace app
