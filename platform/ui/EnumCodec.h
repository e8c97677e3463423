/*
 * Turns enum values into JSON names and back by their position in a name table. The macro builds
 * that table and an engine::Codec specialisation that hands it to EnumNames, which holds the
 * shared logic.
 */
#pragma once
// Scene files name enum values by their names ("Horizontal", "MiddleCenter"); plain integers are
// still read. Specialise engine::Codec for an enum with LS_ENUM_CODEC(Type, {"A", "B", ...}) where
// the names are in the order of the enum's values 0, 1, 2...
#include <array>
#include <string>

#include "platform/engine/Reflection.h"

namespace ui::detail {

template <class E, std::size_t N>
struct EnumNames {
    using json = engine::json;
    static json Save(E v, const std::array<const char*, N>& names) {
        // A negative value turns into a huge index here, so it fails the range test and is written
        // as a number instead of reading outside the table.
        auto i = static_cast<std::size_t>(v);
        return i < N ? json(names[i]) : json(static_cast<long long>(i));
    }
    static void Load(E& v, const json& j, const std::array<const char*, N>& names) {
        if (j.is_string()) {
            // The match is exact, case included; when no name fits, v keeps its old value.
            for (std::size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) {
                    v = static_cast<E>(i);
                    return;
                }
            std::string list;
            for (auto* n : names) list += std::string(list.empty() ? "" : ", ") + n;
            throw engine::FieldError("unknown value " + j.dump() + " (one of: " + list + ")");
        }
        if (j.is_number_integer()) {
            long long i = j.get<long long>();
            // With FillMethod's four names, 0 to 3 load, while 4 and -1 throw.
            if (i < 0 || i >= static_cast<long long>(N))
                throw engine::FieldError("value " + j.dump() + " out of range");
            v = static_cast<E>(i);
            return;
        }
        engine::FieldTypeError("a name or an integer", j);
    }
};

}  // namespace ui::detail

// Use it at global scope, as Image.h does after closing ui, because it specialises a template of
// engine. The commas in the braced list split it into several macro arguments; __VA_ARGS__ puts
// them together again.
#define LS_ENUM_CODEC(Type, ...)                                                              \
    template <>                                                                               \
    struct engine::Codec<Type> {                                                              \
        static constexpr auto kNames = std::to_array<const char*>(__VA_ARGS__);               \
        using Names = ui::detail::EnumNames<Type, kNames.size()>;                             \
        static json Save(Type v) { return Names::Save(v, kNames); }                           \
        static void Load(Type& v, const json& j, LoadContext&) { Names::Load(v, j, kNames); } \
        static void Remap(Type&, const RefRemap&) {}                                          \
    }
