#pragma once
// One saved key, declared once: its name, its type, the value a read gives when it is missing, and
// for numbers the range its writers keep it in. Code reads and writes saved state through these
// declarations instead of spelling key names and types at each use (see rules/SavedKeys.h for the
// game's keys; the kit declares its own settings keys the same way).
//
// A read returns what is stored, in or out of range: a tampered save reaches the reader, which
// decides (a quest beyond the table is refused with its log line, an unknown weapon arms slot 0).
// `Clamped` is the read for callers that want the value held inside the range. A write outside the
// range is a fault of the writer: it is logged and the nearest end is stored.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/Log.h"
#include "platform/engine/SavedState.h"

namespace engine {

template <class T>
class SavedKey {
    static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "saved values are 32-bit integers, floats or strings");

public:
    explicit SavedKey(std::string name, T missing = T{}) : name_(std::move(name)), missing_(std::move(missing)) {}
    SavedKey(std::string name, T missing, T lo, T hi) requires std::is_arithmetic_v<T>
        : name_(std::move(name)), missing_(missing), lo_(lo), hi_(hi), ranged_(true) {}

    const std::string& name() const { return name_; }
    const T& missing() const { return missing_; }
    bool ranged() const { return ranged_; }
    T lo() const { return lo_; }
    T hi() const { return hi_; }

    T Get(const SavedState& s) const {
        if constexpr (std::is_same_v<T, std::int32_t>)
            return s.GetInt(name_, missing_);
        else if constexpr (std::is_same_v<T, float>)
            return s.GetFloat(name_, missing_);
        else
            return s.GetString(name_, missing_);
    }
    T Clamped(const SavedState& s) const {
        T v = Get(s);
        if constexpr (std::is_arithmetic_v<T>) {
            if (ranged_) {
                if (!(v == v)) return missing_;  // NaN
                v = std::clamp(v, lo_, hi_);
            }
        }
        return v;
    }
    bool InRange(const T& v) const {
        if constexpr (std::is_arithmetic_v<T>)
            return !ranged_ || (v >= lo_ && v <= hi_);
        else
            return true;
    }
    void Set(SavedState& s, T v) const {
        if constexpr (std::is_arithmetic_v<T>) {
            if (!InRange(v)) {
                T held = v < lo_ ? lo_ : hi_;
                LogError("saved key '" + name_ + "': " + std::to_string(v) + " is outside " + std::to_string(lo_) +
                         ".." + std::to_string(hi_) + ", " + std::to_string(held) + " kept");
                v = held;
            }
        }
        if constexpr (std::is_same_v<T, std::int32_t>)
            s.SetInt(name_, v);
        else if constexpr (std::is_same_v<T, float>)
            s.SetFloat(name_, v);
        else
            s.SetString(name_, v);
    }
    // The stored value when the key holds one of this type; none when missing or of another type.
    std::optional<T> Stored(const SavedState& s) const {
        auto it = s.values().find(name_);
        if (it == s.values().end()) return std::nullopt;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }
    bool Has(const SavedState& s) const { return s.HasKey(name_); }
    void Delete(SavedState& s) const { s.DeleteKey(name_); }

private:
    std::string name_;
    T missing_{};
    T lo_{}, hi_{};
    bool ranged_ = false;
};

using SavedInt = SavedKey<std::int32_t>;
using SavedFloat = SavedKey<float>;
using SavedString = SavedKey<std::string>;

}  // namespace engine
