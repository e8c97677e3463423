#pragma once
// Reflection: each component class describes once its fields (scene files, `dump`, instantiate)
// and its operations (button bindings, event lists, named messages, the console).
//
//   void CLProgress::Describe(Describer<CLProgress>& d) {
//       d.field("totalLevels", &CLProgress::totalLevels);
//       d.op("updateLevel", &CLProgress::updateLevel);
//   }
//
// Field types: bool, integers, float, double, std::string, Vec2, Vec3, Quat, Color, enums,
// Ref<GameObject>, Ref<Transform>, Ref<AnyComponent>, OpBinding, std::vector and std::array of
// those, and structs with a static Describe of their own.
#include <any>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "GameObject.h"
#include "Math.h"
#include "Ref.h"
#include "Routine.h"
#include "ScriptError.h"

namespace engine {

using json = nlohmann::json;

// Why a field value could not be read; the loader adds file, object path and field.
class FieldError : public std::runtime_error {
public:
    explicit FieldError(const std::string& reason) : std::runtime_error(reason) {}
};

// Resolves object paths while a scene, prefab or binding is read. Returns nullptr when absent.
struct LoadContext {
    std::function<GameObject*(const std::string& path)> resolve;
};

// Old object -> copy, when an object tree is instantiated.
using RefRemap = std::unordered_map<const GameObject*, GameObject*>;

std::string ObjectPathOf(const GameObject* o);

// A control's or event list's call: target object, component type, operation, arguments.
struct OpBinding {
    Ref<GameObject> target;
    std::string component;
    std::string op;
    std::vector<json> args;
    bool empty() const { return op.empty(); }
    // Calls it; a missing target, component or operation is a script error.
    void Invoke() const;
};

template <class C>
class Describer;

template <class T, class = void>
struct Codec;

template <class T>
concept DescribedStruct = requires(Describer<T>& d) {
    T::Describe(d);
}
&&!std::is_base_of_v<Component, T>;

struct FieldInfo {
    std::string name;
    std::function<json(const void*)> save;
    std::function<void(void*, const json&, LoadContext&)> load;
    std::function<void(void*, const RefRemap&)> remap;
};

struct OpResult {
    std::any value;
    Routine routine;
};

// What one operation parameter accepts, so a console line can be checked before anything runs.
struct ParamInfo {
    enum class Kind { Bool, Integer, Float, String, Vec2, Vec3, Quat, Color, Object, Transform, Component, Other };
    Kind kind = Kind::Other;
    long long min = 0, max = 0;  // integers: the type's range (64-bit unsigned values stop at the signed limit)
    double maxMagnitude = 0;     // floats: the largest finite magnitude
    std::string component;       // Component: the type name the object must carry
};

struct OpInfo {
    std::string name;
    std::size_t arity = 0;
    bool returnsRoutine = false;
    std::vector<ParamInfo> params;
    // Arguments are converted to the parameter types: numbers between one another, strings parsed.
    std::function<OpResult(void*, const std::vector<std::any>&)> call;
};

struct StructInfo {
    std::vector<FieldInfo> fields;
};

struct TypeInfo {
    std::string name;
    std::vector<std::string> baseNames;
    std::function<std::shared_ptr<Component>()> create;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    std::function<void*(Component*)> cast;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Whether the class (or a base below Component) has its own Update / LateUpdate; a class the
    // registry cannot tell about counts as having both.
    bool hasUpdate = true;
    bool hasLateUpdate = true;
    const FieldInfo* Field(const std::string& n) const;
    // The first operation of that name, or the overload taking `arity` arguments.
    const OpInfo* Op(const std::string& n) const;
    const OpInfo* Op(const std::string& n, std::size_t arity) const;
    bool Is(std::string_view typeName) const;
};

// Converts one operation argument to the parameter type.
template <class P>
P ConvertArg(const std::any& a);
template <class P>
ParamInfo ParamInfoOf();

template <class C>
class Describer {
public:
    explicit Describer(std::vector<FieldInfo>& fields, std::vector<OpInfo>* ops = nullptr,
                       std::vector<std::string>* bases = nullptr)
        : fields_(fields), ops_(ops), bases_(bases) {}

    template <class T>
    Describer& field(const char* name, T C::*member) {
        fields_.push_back(FieldInfo{
            name, [member](const void* o) { return Codec<T>::Save(static_cast<const C*>(o)->*member); },
            [member](void* o, const json& j, LoadContext& ctx) { Codec<T>::Load(static_cast<C*>(o)->*member, j, ctx); },
            [member](void* o, const RefRemap& m) { Codec<T>::Remap(static_cast<C*>(o)->*member, m); }});
        return *this;
    }
    template <class R, class B, class... A>
    requires std::is_base_of_v<B, C> Describer& op(const char* name, R (B::*fn)(A...)) {
        if (!ops_) return *this;
        OpInfo info;
        info.name = name;
        info.arity = sizeof...(A);
        info.returnsRoutine = std::is_same_v<R, Routine>;
        info.params = {ParamInfoOf<std::decay_t<A>>()...};
        info.call = [fn, n = std::string(name)](void* o, const std::vector<std::any>& args) -> OpResult {
            if (args.size() != sizeof...(A))
                throw ScriptError(n + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                                  std::to_string(args.size()));
            return CallWith<R>(static_cast<C*>(o), fn, args, std::index_sequence_for<A...>{});
        };
        ops_->push_back(std::move(info));
        return *this;
    }
    // The class may also be looked up by a base class's name ("Collider" for a BoxCollider).
    Describer& base(const char* name) {
        if (bases_) bases_->push_back(name);
        return *this;
    }

private:
    template <class R, class F, std::size_t... I>
    static OpResult CallWith(C* self, F fn, const std::vector<std::any>& args, std::index_sequence<I...>) {
        using Params = std::tuple<std::decay_t<typename ArgsOf<F>::template At<I>>...>;
        OpResult r;
        if constexpr (std::is_void_v<R>) {
            (self->*fn)(ConvertArg<std::tuple_element_t<I, Params>>(args[I])...);
        } else if constexpr (std::is_same_v<R, Routine>) {
            r.routine = (self->*fn)(ConvertArg<std::tuple_element_t<I, Params>>(args[I])...);
        } else {
            r.value = (self->*fn)(ConvertArg<std::tuple_element_t<I, Params>>(args[I])...);
        }
        return r;
    }
    template <class F>
    struct ArgsOf;
    template <class R, class B, class... A>
    struct ArgsOf<R (B::*)(A...)> {
        template <std::size_t I>
        using At = std::tuple_element_t<I, std::tuple<A...>>;
    };
    std::vector<FieldInfo>& fields_;
    std::vector<OpInfo>* ops_;
    std::vector<std::string>* bases_;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    template <class T>
    const TypeInfo& Add();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index t) const;
    // For a component class nobody registered: a name and nothing to reflect.
    const TypeInfo& Fallback(const Component& c);
    std::vector<std::string> Names() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> fallbacks_;
};

template <class T>
const TypeInfo& TypeRegistry::Add() {
    if (auto* t = Find(std::type_index(typeid(T)))) return *t;
    auto info = std::make_unique<TypeInfo>();
    info->name = T::kTypeName;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
        info->clone = [](const Component& c) {
            return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(c)));
        };
    info->cast = [](Component* c) -> void* { return static_cast<T*>(c); };
    // `&T::Update` names Component's own hook exactly when no class on the way down overrides it
    // (a private or overloaded one makes the test fail, which keeps the hook).
    info->hasUpdate = !requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
    info->hasLateUpdate = !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
    if constexpr (requires(Describer<T> & d) { T::Describe(d); }) {
        Describer<T> d(info->fields, &info->ops, &info->baseNames);
        T::Describe(d);
    }
    TypeInfo* raw = info.get();
    byType_[std::type_index(typeid(T))] = raw;
    byName_[raw->name] = std::move(info);
    return *raw;
}

template <class T>
void EnsureComponentType() {
    TypeRegistry::Get().Add<T>();
}
// Registers several component classes at once (a module's list).
template <class... T>
void RegisterComponents() {
    (TypeRegistry::Get().Add<T>(), ...);
}

// Calls operation `op` of component `c`; a routine result is started on `c`. Script error when the
// operation is unknown or the arguments do not fit.
std::any InvokeOperation(Component& c, const std::string& op, const std::vector<std::any>& args);
// Reflected fields of a component as JSON (for `dump`).
json SaveFields(Component& c);
// Sets one reflected field from JSON; FieldError when the value does not fit.
void LoadField(Component& c, const std::string& field, const json& value, LoadContext& ctx);

// ---- argument conversion ----
// Console words are parsed by the same helpers at check time and at call time, so a word that
// passed the check converts the same way when its line runs.
GameObject* FindObjectForArgument(const std::string& path);
long long ParseIntArg(const std::string& s, long long min,
                      long long max);                             // ScriptError when not whole or out of range
double ParseFloatArg(const std::string& s, double maxMagnitude);  // ScriptError when not finite or out of range
std::vector<float> ParseFloatsArg(const std::string& s, std::size_t minCount, std::size_t maxCount);  // "x,y,z"
// Empty when `word` would convert to the parameter, else the reason. Object paths are only
// resolved at call time (the object may not exist yet).
std::string CheckArgWord(const ParamInfo& p, const std::string& word);
double CheckedFloatArg(double v, double maxMagnitude);  // ScriptError when not finite or out of range

template <class P>
inline constexpr bool kIsComponentRef = false;
template <class T>
inline constexpr bool kIsComponentRef<Ref<T>> = std::is_base_of_v<Component, T>;

template <class P>
ParamInfo ParamInfoOf() {
    using K = ParamInfo::Kind;
    ParamInfo p;
    if constexpr (std::is_same_v<P, bool>) {
        p.kind = K::Bool;
    } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
        using I = typename std::conditional_t<std::is_enum_v<P>, std::underlying_type<P>, std::type_identity<P>>::type;
        p.kind = K::Integer;
        p.min = static_cast<long long>(std::numeric_limits<I>::min());
        if constexpr (std::numeric_limits<I>::max() >
                      static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            p.max = std::numeric_limits<long long>::max();
        else
            p.max = static_cast<long long>(std::numeric_limits<I>::max());
    } else if constexpr (std::is_floating_point_v<P>) {
        p.kind = K::Float;
        p.maxMagnitude = static_cast<double>(std::numeric_limits<P>::max());
    } else if constexpr (std::is_same_v<P, std::string>) {
        p.kind = K::String;
    } else if constexpr (std::is_same_v<P, Vec2>) {
        p.kind = K::Vec2;
    } else if constexpr (std::is_same_v<P, Vec3>) {
        p.kind = K::Vec3;
    } else if constexpr (std::is_same_v<P, Quat>) {
        p.kind = K::Quat;
    } else if constexpr (std::is_same_v<P, Color>) {
        p.kind = K::Color;
    } else if constexpr (std::is_same_v<P, Ref<GameObject>>) {
        p.kind = K::Object;
    } else if constexpr (std::is_same_v<P, Ref<Transform>>) {
        p.kind = K::Transform;
    } else if constexpr (kIsComponentRef<P>) {
        p.kind = K::Component;
        p.component = P::element_type::kTypeName;
    }
    return p;
}

template <class P>
P ConvertArg(const std::any& a) {
    if (const P* p = std::any_cast<P>(&a)) return *p;
    const std::string* word = std::any_cast<std::string>(&a);
    if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::any_cast<const char*>(&a)) return *s;
        if (auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
        if (auto* f = std::any_cast<float>(&a)) return std::to_string(*f);
        throw ScriptError("argument is not a string");
    } else if constexpr (std::is_same_v<P, bool>) {
        if (word) {
            if (*word == "true" || *word == "1" || *word == "True") return true;
            if (*word == "false" || *word == "0" || *word == "False") return false;
            throw ScriptError("argument '" + *word + "' is not a boolean");
        }
        if (auto* i = std::any_cast<int>(&a)) return *i != 0;
        throw ScriptError("argument is not a boolean");
    } else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>) {
        const ParamInfo info = ParamInfoOf<P>();
        if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
            if (word) return static_cast<P>(ParseIntArg(*word, info.min, info.max));
            double v;
            if (auto* i = std::any_cast<int>(&a))
                v = *i;
            else if (auto* f = std::any_cast<float>(&a))
                v = *f;
            else if (auto* d = std::any_cast<double>(&a))
                v = *d;
            else if (auto* b = std::any_cast<bool>(&a))
                v = *b ? 1 : 0;
            else
                throw ScriptError("argument is not a number");
            // Numbers from bindings and messages clamp to the type, never wrap.
            if (!(v == v)) throw ScriptError("argument is not a number");
            if (v <= static_cast<double>(info.min)) return static_cast<P>(info.min);
            if (v >= static_cast<double>(info.max)) return static_cast<P>(info.max);
            return static_cast<P>(static_cast<long long>(v));
        } else {
            if (word) return static_cast<P>(ParseFloatArg(*word, info.maxMagnitude));
            if (auto* i = std::any_cast<int>(&a)) return static_cast<P>(*i);
            if (auto* f = std::any_cast<float>(&a)) return static_cast<P>(CheckedFloatArg(*f, info.maxMagnitude));
            if (auto* d = std::any_cast<double>(&a)) return static_cast<P>(CheckedFloatArg(*d, info.maxMagnitude));
            if (auto* b = std::any_cast<bool>(&a)) return static_cast<P>(*b ? 1 : 0);
            throw ScriptError("argument is not a number");
        }
    } else if constexpr (std::is_same_v<P, Vec2> || std::is_same_v<P, Vec3> || std::is_same_v<P, Quat> ||
                         std::is_same_v<P, Color>) {
        if (!word) throw ScriptError("argument of the wrong type");
        if constexpr (std::is_same_v<P, Vec2>) {
            auto f = ParseFloatsArg(*word, 2, 2);
            return Vec2{f[0], f[1]};
        } else if constexpr (std::is_same_v<P, Vec3>) {
            auto f = ParseFloatsArg(*word, 3, 3);
            return Vec3{f[0], f[1], f[2]};
        } else if constexpr (std::is_same_v<P, Quat>) {
            auto f = ParseFloatsArg(*word, 3, 3);  // Euler angles in degrees
            return Quat::Euler(f[0], f[1], f[2]);
        } else {
            auto f = ParseFloatsArg(*word, 3, 4);
            return Color{f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
        }
    } else if constexpr (std::is_same_v<P, Ref<GameObject>> || std::is_same_v<P, Ref<Transform>> ||
                         kIsComponentRef<P>) {
        if (!word) throw ScriptError("argument is not an object");
        GameObject* o = FindObjectForArgument(*word);
        if (!o) throw ScriptError("no object at '" + *word + "'");
        if constexpr (std::is_same_v<P, Ref<GameObject>>) {
            return o->ref();
        } else if constexpr (std::is_same_v<P, Ref<Transform>>) {
            return o->transform().ref();
        } else {
            using T = typename P::element_type;
            P r = o->GetComponent<T>();
            if (!r) throw ScriptError("'" + *word + "' has no " + T::kTypeName);
            return r;
        }
    } else {
        throw ScriptError("argument of the wrong type");
    }
}

// ---- codecs ----
void FieldTypeError(const char* expected, const json& j);

template <>
struct Codec<bool> {
    static json Save(bool v) { return v; }
    static void Load(bool& v, const json& j, LoadContext&) {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
            v = j.get<long long>() == 1;
        else
            FieldTypeError("a boolean", j);
    }
    static void Remap(bool&, const RefRemap&) {}
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static json Save(T v) { return v; }
    static void Load(T& v, const json& j, LoadContext&) {
        double d;
        if (j.is_number_unsigned())
            d = static_cast<double>(j.get<unsigned long long>());
        else if (j.is_number_integer())
            d = static_cast<double>(j.get<long long>());
        // A whole float (3.0) is an integer; the range is checked before any conversion.
        else if (j.is_number_float() && std::isfinite(j.get<double>()) &&
                 j.get<double>() == std::trunc(j.get<double>()))
            d = j.get<double>();
        else
            return FieldTypeError("an integer", j);
        if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
            throw FieldError("integer " + j.dump() + " out of range");
        v = static_cast<T>(d);
    }
    static void Remap(T&, const RefRemap&) {}
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static json Save(T v) { return v; }
    static void Load(T& v, const json& j, LoadContext&) {
        if (!j.is_number()) return FieldTypeError("a number", j);
        double d = j.get<double>();
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            throw FieldError("number " + j.dump() + " out of range");
        v = static_cast<T>(d);
    }
    static void Remap(T&, const RefRemap&) {}
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static json Save(T v) { return static_cast<long long>(v); }
    static void Load(T& v, const json& j, LoadContext&) {
        if (!j.is_number_integer()) return FieldTypeError("an integer", j);
        using U = std::underlying_type_t<T>;
        const auto lo = static_cast<long long>(std::numeric_limits<U>::min());
        const auto hi = static_cast<unsigned long long>(std::numeric_limits<U>::max());
        long long n = 0;
        if (j.is_number_unsigned()) {
            if (j.get<unsigned long long>() > hi) throw FieldError("value " + j.dump() + " out of range");
            n = static_cast<long long>(j.get<unsigned long long>());
        } else {
            n = j.get<long long>();
            if (n < lo || (n > 0 && static_cast<unsigned long long>(n) > hi))
                throw FieldError("value " + j.dump() + " out of range");
        }
        v = static_cast<T>(static_cast<U>(n));
    }
    static void Remap(T&, const RefRemap&) {}
};
template <>
struct Codec<std::string> {
    static json Save(const std::string& v) { return v; }
    static void Load(std::string& v, const json& j, LoadContext&) {
        if (!j.is_string()) return FieldTypeError("a string", j);
        v = j.get<std::string>();
    }
    static void Remap(std::string&, const RefRemap&) {}
};
std::vector<float> ReadFloats(const json& j, std::size_t minCount, std::size_t maxCount, const char* what);
template <>
struct Codec<Vec2> {
    static json Save(Vec2 v) { return json::array({v.x, v.y}); }
    static void Load(Vec2& v, const json& j, LoadContext&) {
        auto f = ReadFloats(j, 2, 2, "[x, y]");
        v = {f[0], f[1]};
    }
    static void Remap(Vec2&, const RefRemap&) {}
};
template <>
struct Codec<Vec3> {
    static json Save(Vec3 v) { return json::array({v.x, v.y, v.z}); }
    static void Load(Vec3& v, const json& j, LoadContext&) {
        auto f = ReadFloats(j, 3, 3, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static void Remap(Vec3&, const RefRemap&) {}
};
template <>
struct Codec<Quat> {
    // Euler angles in degrees, or a quaternion [x, y, z, w].
    static json Save(Quat q) {
        Vec3 e = q.eulerAngles();
        return json::array({e.x, e.y, e.z});
    }
    static void Load(Quat& q, const json& j, LoadContext&) {
        auto f = ReadFloats(j, 3, 4, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        q = f.size() == 3 ? Quat::Euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.normalized();
    }
    static void Remap(Quat&, const RefRemap&) {}
};
Color ParseColor(const json& j);
template <>
struct Codec<Color> {
    static json Save(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
    static void Load(Color& c, const json& j, LoadContext&) { c = ParseColor(j); }
    static void Remap(Color&, const RefRemap&) {}
};
GameObject* ResolveObjectField(const json& j, LoadContext& ctx);
json SaveObjectRef(const GameObject* o);
GameObject* RemapObject(GameObject* o, const RefRemap& m);
template <>
struct Codec<Ref<GameObject>> {
    static json Save(const Ref<GameObject>& r) { return SaveObjectRef(r.get()); }
    static void Load(Ref<GameObject>& r, const json& j, LoadContext& ctx) {
        GameObject* o = ResolveObjectField(j, ctx);
        r = o ? o->ref() : Ref<GameObject>();
    }
    static void Remap(Ref<GameObject>& r, const RefRemap& m) {
        if (GameObject* o = RemapObject(r.get(), m)) r = o->ref();
    }
};
template <>
struct Codec<Ref<Transform>> {
    static json Save(const Ref<Transform>& r) { return SaveObjectRef(r ? &r->gameObject() : nullptr); }
    static void Load(Ref<Transform>& r, const json& j, LoadContext& ctx) {
        GameObject* o = ResolveObjectField(j, ctx);
        r = o ? o->transform().ref() : Ref<Transform>();
    }
    static void Remap(Ref<Transform>& r, const RefRemap& m) {
        if (r)
            if (GameObject* o = RemapObject(&r->gameObject(), m)) r = o->transform().ref();
    }
};
template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static json Save(const Ref<T>& r) { return SaveObjectRef(r ? &r->gameObject() : nullptr); }
    static void Load(Ref<T>& r, const json& j, LoadContext& ctx) {
        GameObject* o = ResolveObjectField(j, ctx);
        if (!o) {
            r.reset();
            return;
        }
        r = o->GetComponent<T>();
        if (!r) throw FieldError("object '" + ObjectPathOf(o) + "' has no " + T::kTypeName);
    }
    static void Remap(Ref<T>& r, const RefRemap& m) {
        if (!r) return;
        const GameObject* old = &r->gameObject();
        auto it = m.find(old);
        if (it == m.end()) return;
        // The n-th component of that type on the copy stands for the n-th on the original.
        auto originals = old->GetComponents<T>();
        auto copies = it->second->GetComponents<T>();
        for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i)
            if (originals[i] == r) {
                r = copies[i];
                return;
            }
    }
};
void LoadBinding(OpBinding& b, const json& j, LoadContext& ctx);
json SaveBinding(const OpBinding& b);
template <>
struct Codec<OpBinding> {
    static json Save(const OpBinding& b) { return SaveBinding(b); }
    static void Load(OpBinding& b, const json& j, LoadContext& ctx) { LoadBinding(b, j, ctx); }
    static void Remap(OpBinding& b, const RefRemap& m) { Codec<Ref<GameObject>>::Remap(b.target, m); }
};
template <class T>
struct Codec<std::vector<T>> {
    static json Save(const std::vector<T>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(Codec<T>::Save(e));
        return a;
    }
    static void Load(std::vector<T>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array()) return FieldTypeError("an array", j);
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Load(out[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        v = std::move(out);
    }
    static void Remap(std::vector<T>& v, const RefRemap& m) {
        for (auto& e : v) Codec<T>::Remap(e, m);
    }
};
template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static json Save(const std::array<T, N>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(Codec<T>::Save(e));
        return a;
    }
    static void Load(std::array<T, N>& v, const json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() > N) throw FieldError("expected an array of at most " + std::to_string(N));
        for (std::size_t i = 0; i < j.size(); ++i) Codec<T>::Load(v[i], j[i], ctx);
    }
    static void Remap(std::array<T, N>& v, const RefRemap& m) {
        for (auto& e : v) Codec<T>::Remap(e, m);
    }
};
template <class S>
const StructInfo& StructInfoOf() {
    static const StructInfo info = [] {
        StructInfo i;
        Describer<S> d(i.fields);
        S::Describe(d);
        return i;
    }();
    return info;
}
json SaveStruct(const StructInfo& info, const void* obj);
void LoadStruct(const StructInfo& info, void* obj, const json& j, LoadContext& ctx);
template <class S>
struct Codec<S, std::enable_if_t<DescribedStruct<S>>> {
    static json Save(const S& s) { return SaveStruct(StructInfoOf<S>(), &s); }
    static void Load(S& s, const json& j, LoadContext& ctx) { LoadStruct(StructInfoOf<S>(), &s, j, ctx); }
    static void Remap(S& s, const RefRemap& m) {
        for (auto& f : StructInfoOf<S>().fields) f.remap(&s, m);
    }
};

}  // namespace engine
