/*
 * Gives access by name to the fields and operations of components, and converts between them and
 * JSON or script text. The one shared TypeRegistry maps names and C++ types to a TypeInfo, whose
 * entries work on the untyped pointer that its cast function returns. JSON comes in through the
 * Load functions and goes out through the Save functions, while OpBinding::Invoke turns stored
 * arguments into values for InvokeOperation. Bad data raises FieldError, and a bad call or
 * argument raises ScriptError.
 */
#include "Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "CharConv.h"
#include "Engine.h"

namespace engine {

// Built on the first call, so static initializers in other source files can use it whatever order
// they run in.
TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}
const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}
// The pointers in this map do not own their target; the entries made by Fallback are owned by
// byName_ or fallbacks_.
const TypeInfo* TypeRegistry::Find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}
// Gives a component whose type has no entry a bare one, with a name but no fields or operations
// added. The entry is stored by type, so later calls for the same type return the same object.
const TypeInfo& TypeRegistry::Fallback(const Component& c) {
    std::type_index t(typeid(c));
    if (auto* info = Find(t)) return *info;
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free once the name is
    // copied. If demangling fails, the raw type name is used.
    char* dem = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && dem ? dem : t.name();
    std::free(dem);
    // Keeps only what follows the last "::", so engine::Door is listed as Door.
    auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cast = [](Component* p) -> void* { return p; };
    TypeInfo* raw = info.get();
    byType_[t] = raw;
    // Two types from different namespaces can shorten to the same name. The first keeps the name;
    // the later one is owned by fallbacks_ and can be found by type only. raw was taken earlier
    // because the move empties info.
    if (!byName_.count(name))
        byName_[name] = std::move(info);
    else
        fallbacks_.push_back(std::move(info));
    return *raw;
}
// Entries held in fallbacks_ are not listed, since their names already belong to another type.
std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

// The pointer leads into the fields vector, so it holds only while that vector is unchanged.
const FieldInfo* TypeInfo::Field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}
// Returns the first operation of this name, whatever its argument count. Callers use it to tell an
// unknown name from a wrong number of arguments.
const OpInfo* TypeInfo::Op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}
// Operations may share a name if they differ in argument count; with equal counts the first one
// wins.
const OpInfo* TypeInfo::Op(const std::string& n, std::size_t arity) const {
    for (auto& o : ops)
        if (o.name == n && o.arity == arity) return &o;
    return nullptr;
}
bool TypeInfo::Is(std::string_view typeName) const {
    if (name == typeName) return true;
    for (auto& b : baseNames)
        if (b == typeName) return true;
    return false;
}

// Names are gathered from the object up to its root, then joined in reverse: Hand, Arm, Player
// becomes "Player/Arm/Hand". A null object gives an empty path.
std::string ObjectPathOf(const GameObject* o) {
    if (!o) return "";
    std::vector<const std::string*> names{&o->name};
    for (const Transform* p = o->transform().parent(); p; p = p->parent()) names.push_back(&p->gameObject().name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

std::any InvokeOperation(Component& c, const std::string& op, const std::vector<std::any>& args) {
    const OpInfo* info = c.type().Op(op, args.size());
    if (!info) {
        // This second lookup serves only to choose the error message: no such name, or the wrong
        // number of arguments.
        const OpInfo* any = c.type().Op(op);
        if (!any) throw ScriptError("no operation '" + op + "' on " + c.typeName());
        throw ScriptError(op + " takes " + std::to_string(any->arity) + " argument(s), got " +
                          std::to_string(args.size()));
    }
    OpResult r = info->call(c.type().cast(&c), args);
    // The routine is handed to the component under the operation's name, and the caller gets
    // r.value straight away. Only r.routine is moved from, so r.value is still intact.
    if (info->returnsRoutine) c.StartRoutine(std::move(r.routine), op);
    return r.value;
}

// Keys are the field names, which are the names LoadField looks up.
json SaveFields(Component& c) {
    json j = json::object();
    void* self = c.type().cast(&c);
    for (auto& f : c.type().fields) j[f.name] = f.save(self);
    return j;
}
void LoadField(Component& c, const std::string& field, const json& value, LoadContext& ctx) {
    const FieldInfo* f = c.type().Field(field);
    if (!f) throw FieldError("no field '" + field + "' on " + c.typeName());
    f->load(c.type().cast(&c), value, ctx);
}

// The component is looked up at each call rather than kept. All arguments are converted before the
// operation starts, so a bad one stops the call with nothing done.
void OpBinding::Invoke() const {
    // An empty op marks an unset binding, and invoking it does nothing.
    if (op.empty()) return;
    if (!target) throw ScriptError("binding to " + component + "." + op + ": missing target");
    Component* c = target->GetComponentByType(component);
    if (!c) throw ScriptError("binding: '" + target->Path() + "' has no " + component);
    std::vector<std::any> a;
    for (auto& j : args) {
        if (j.is_boolean())
            a.emplace_back(j.get<bool>());
        else if (j.is_number_integer())
            a.emplace_back(static_cast<int>(std::clamp<long long>(j.get<long long>(), INT32_MIN, INT32_MAX)));
        else if (j.is_number())
            a.emplace_back(j.get<double>());
        else if (j.is_string())
            a.emplace_back(j.get<std::string>());
        else
            throw ScriptError("binding argument " + j.dump() + " is not a plain value");
    }
    InvokeOperation(*c, op, a);
}
// The binding is built in a local and moved into b at the end, so b keeps its old value if
// anything throws. JSON null clears it.
void LoadBinding(OpBinding& b, const json& j, LoadContext& ctx) {
    if (j.is_null()) {
        b = OpBinding{};
        return;
    }
    // contains comes before the lookup because operator[] on a const json requires the key to
    // exist.
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
        throw FieldError("expected a binding {\"target\", \"component\", \"op\", \"args\"}");
    OpBinding out;
    out.op = j["op"].get<std::string>();
    if (j.contains("component")) {
        if (!j["component"].is_string()) throw FieldError("binding component must be a string");
        out.component = j["component"].get<std::string>();
        // With a component named, the type, operation and argument count are checked at load time,
        // before the binding is ever invoked.
        const TypeInfo* t = TypeRegistry::Get().Find(out.component);
        if (!t) throw FieldError("binding names unknown component type '" + out.component + "'");
        const OpInfo* op = t->Op(out.op);
        if (!op) throw FieldError("binding names unknown operation '" + out.component + "." + out.op + "'");
        // Args that are not an array count as zero here; if that passes the count check, the array
        // test below refuses them.
        std::size_t given = j.contains("args") && j["args"].is_array() ? j["args"].size() : 0;
        if (!t->Op(out.op, given))
            throw FieldError("binding to '" + out.op + "' gives " + std::to_string(given) + " argument(s), it takes " +
                             std::to_string(op->arity));
    }
    if (j.contains("target")) {
        GameObject* o = ResolveObjectField(j["target"], ctx);
        // A null or empty target leaves the handle as none. The binding still loads, and Invoke
        // then throws.
        if (o) out.target = o->ref();
    }
    if (j.contains("args")) {
        if (!j["args"].is_array()) throw FieldError("binding args must be an array");
        for (auto& a : j["args"]) out.args.push_back(a);
    }
    b = std::move(out);
}
json SaveBinding(const OpBinding& b) {
    // Null is what LoadBinding reads back as an unset binding.
    if (b.op.empty()) return nullptr;
    return json{{"target", SaveObjectRef(b.target.get())}, {"component", b.component}, {"op", b.op}, {"args", b.args}};
}

// Never returns normally. Callers rely on the throw and go on as if the type were right.
void FieldTypeError(const char* expected, const json& j) {
    throw FieldError(std::string("expected ") + expected + ", got " + j.dump());
}
namespace {
// One component of a vector or colour: a number that fits a float.
float ReadFloat(const json& e, const char* what, const json& whole) {
    if (!e.is_number()) FieldTypeError(what, whole);
    double d = e.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused too. The check
    // must precede the cast, because converting a double beyond float range is undefined.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw FieldError("number " + e.dump() + " out of range");
    return static_cast<float>(d);
}
}  // namespace
std::vector<float> ReadFloats(const json& j, std::size_t minCount, std::size_t maxCount, const char* what) {
    std::vector<float> out;
    if (j.is_object()) {
        // The order of this list fixes the positions, not the order in the JSON: {"y": 2, "x": 1}
        // gives [1, 2].
        for (const char* k : {"x", "y", "z", "w"})
            if (j.contains(k)) {
                out.push_back(ReadFloat(j[k], what, j));
            }
    } else if (j.is_array()) {
        for (auto& e : j) {
            out.push_back(ReadFloat(e, what, j));
        }
    } else {
        FieldTypeError(what, j);
    }
    if (out.size() < minCount || out.size() > maxCount) FieldTypeError(what, j);
    return out;
}
// Text holds hex bytes that are divided by 255, while arrays and objects hold channel values that
// are used as they are.
Color ParseColor(const json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) FieldTypeError("a colour \"#RRGGBB[AA]\"", j);
        unsigned v = 0;
        auto res = std::from_chars(s.data(), s.data() + s.size(), v, 16);
        // from_chars stops at the first character that is not a hex digit, so the end must be
        // checked too: "12G456" would otherwise be read as 12.
        if (res.ec != std::errc() || res.ptr != s.data() + s.size()) FieldTypeError("a colour \"#RRGGBB[AA]\"", j);
        // Six digits get an opaque alpha byte appended, so both lengths unpack alike: FF8000
        // becomes FF8000FF.
        if (s.size() == 6) v = (v << 8) | 0xFF;
        return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                (v & 0xFF) / 255.0f};
    }
    auto f = ReadFloats(j, 3, 4, "a colour [r, g, b, a]");
    return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}
// Null and an empty path both mean no object. A path that finds nothing is an error, as is any
// path when ctx has no resolver.
GameObject* ResolveObjectField(const json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) FieldTypeError("an object path", j);
    std::string path = j.get<std::string>();
    if (path.empty()) return nullptr;
    GameObject* o = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!o) throw FieldError("no object at '" + path + "'");
    return o;
}
json SaveObjectRef(const GameObject* o) {
    if (!o) return nullptr;
    // Only the root of a template gets the prefix; an object below it is saved by its plain path.
    if (o->isTemplate() && !o->transform().parent()) return "@prefab:" + o->name;
    return ObjectPathOf(o);
}
// An object that is not in the map becomes null and does not keep its old pointer.
GameObject* RemapObject(GameObject* o, const RefRemap& m) {
    if (!o) return nullptr;
    auto it = m.find(o);
    return it == m.end() ? nullptr : it->second;
}
json SaveStruct(const StructInfo& info, const void* obj) {
    json j = json::object();
    for (auto& f : info.fields) j[f.name] = f.save(obj);
    return j;
}
// Fields not mentioned in j keep their present values. Loading goes key by key, so fields before a
// failing one have already been written when it throws.
void LoadStruct(const StructInfo& info, void* obj, const json& j, LoadContext& ctx) {
    if (!j.is_object()) FieldTypeError("an object", j);
    for (auto& [k, v] : j.items()) {
        const FieldInfo* found = nullptr;
        for (auto& f : info.fields)
            if (f.name == k) found = &f;
        if (!found) throw FieldError("no field '" + k + "'");
        try {
            found->load(obj, v, ctx);
        } catch (const FieldError& e) {
            // Puts the key in front of the message, so an error in nested structs reads as a path,
            // such as "outer: inner: expected ...".
            throw FieldError(k + ": " + e.what());
        }
    }
}

GameObject* FindObjectForArgument(const std::string& path) { return Engine::Current().FindPath(path); }

long long ParseIntArg(const std::string& s, long long min, long long max) {
    long long v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // An overflow is let through here so that the next test can report it as out of range. The end
    // check refuses "12abc", and from_chars accepts neither leading spaces nor a plus sign.
    if (r.ptr != s.data() + s.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) || s.empty())
        throw ScriptError("'" + s + "' is not an integer");
    if (r.ec == std::errc::result_out_of_range || v < min || v > max)
        throw ScriptError("'" + s + "' is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
    return v;
}
double CheckedFloatArg(double v, double maxMagnitude) {
    // Must come first: NaN would pass both comparisons below.
    if (!std::isfinite(v)) throw ScriptError("argument is not a finite number");
    if (v > maxMagnitude || v < -maxMagnitude) throw ScriptError("argument " + std::to_string(v) + " is out of range");
    return v;
}
double ParseFloatArg(const std::string& s, double maxMagnitude) {
    double v = 0;
    auto r = FromChars(s.data(), s.data() + s.size(), v);
    if (r.ptr != s.data() + s.size() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) || s.empty())
        throw ScriptError("'" + s + "' is not a number");
    // Catches text that parses without error to infinity or NaN; NaN would pass the range
    // comparisons that follow.
    if (!std::isfinite(v) && r.ec == std::errc()) throw ScriptError("'" + s + "' is not a finite number");
    if (r.ec == std::errc::result_out_of_range || v > maxMagnitude || v < -maxMagnitude) {
        // Underflow to a tiny value is harmless; anything too large for the type is refused.
        if (r.ec == std::errc::result_out_of_range && std::fabs(v) < 1) return 0.0;
        throw ScriptError("'" + s + "' is out of range");
    }
    return v;
}
std::vector<float> ParseFloatsArg(const std::string& s, std::size_t minCount, std::size_t maxCount) {
    std::vector<float> out;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The float limit keeps the cast in range. An empty part, as in "1,,3", is refused by
        // ParseFloatArg.
        out.push_back(static_cast<float>(ParseFloatArg(part, std::numeric_limits<float>::max())));
        // Stops at the first surplus number without parsing the rest: with a maximum of 3,
        // "1,2,3,4,5" ends after 4, and the count check then throws.
        if (out.size() > maxCount) break;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (out.size() < minCount || out.size() > maxCount) {
        std::string want = minCount == maxCount ? std::to_string(minCount)
                                                : std::to_string(minCount) + " or " + std::to_string(maxCount);
        throw ScriptError("'" + s + "' is not " + want + " comma-separated numbers");
    }
    return out;
}
// Returns an empty string when the word is acceptable, otherwise the reason. The parsers run only
// for their checks and their values are dropped.
std::string CheckArgWord(const ParamInfo& p, const std::string& word) {
    using K = ParamInfo::Kind;
    try {
        switch (p.kind) {
            case K::Bool:
                // Only these spellings count, so "TRUE" and "yes" are refused.
                if (word != "true" && word != "false" && word != "True" && word != "False" && word != "1" &&
                    word != "0")
                    return "'" + word + "' is not a boolean";
                return "";
            case K::Integer:
                ParseIntArg(word, p.min, p.max);
                return "";
            case K::Float:
                ParseFloatArg(word, p.maxMagnitude);
                return "";
            case K::Vec2:
                ParseFloatsArg(word, 2, 2);
                return "";
            case K::Vec3:
            // A rotation is given as three numbers, not four.
            case K::Quat:
                ParseFloatsArg(word, 3, 3);
                return "";
            case K::Color:
                ParseFloatsArg(word, 3, 4);
                return "";
            // Any word passes here; whether it names something that exists is not looked up.
            case K::String:
            case K::Object:
            case K::Transform:
            case K::Component:
                return "";
            case K::Other:
                return "this argument cannot be given from a script";
        }
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

}  // namespace engine
