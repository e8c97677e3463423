#pragma once
// Shared pieces of the mission flow: the registration entry point the runner calls, the shared
// objective arrays, and the saturating score helper.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/ScriptError.h"

namespace mission {

// An array that several components hold at once: the quest table hands its objective arrays to
// the mission controller, which counts the amounts down in place, and both see the same counts.
// Copying a SharedList shares the array; Reset gives a fresh one and leaves old holders theirs.
template <class T>
class SharedList {
public:
    SharedList() : data_(std::make_shared<std::vector<T>>()) {}
    explicit SharedList(std::vector<T> values) : data_(std::make_shared<std::vector<T>>(std::move(values))) {}

    std::size_t size() const { return data_->size(); }
    bool empty() const { return data_->empty(); }
    // Checked: an index outside the array is a script error.
    T& at(long long i) const { return engine::At(*data_, i); }
    T& operator[](std::size_t i) const { return engine::At(*data_, static_cast<long long>(i)); }
    auto begin() const { return data_->begin(); }
    auto end() const { return data_->end(); }
    std::vector<T>& values() const { return *data_; }
    // A new array of `n` default values; holders of the old array keep it.
    void Reset(std::size_t n) { data_ = std::make_shared<std::vector<T>>(n); }
    bool SharesWith(const SharedList& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<std::vector<T>> data_;
};

// Whole seconds of a timer shown as "MM:SS"; hours are dropped (3725 s read 02:05).
std::string FormatTimer(float seconds);

// Removes every whitespace character (target reports name objects with spaces in them).
std::string StripWhitespace(const std::string& s);

}  // namespace mission

namespace engine {
// Scene files store a SharedList like a plain array.
template <class T>
struct Codec<mission::SharedList<T>> {
    static json Save(const mission::SharedList<T>& v) { return Codec<std::vector<T>>::Save(v.values()); }
    static void Load(mission::SharedList<T>& v, const json& j, LoadContext& ctx) {
        std::vector<T> tmp;
        Codec<std::vector<T>>::Load(tmp, j, ctx);
        v = mission::SharedList<T>(std::move(tmp));
    }
    static void Remap(mission::SharedList<T>&, const RefRemap&) {}
};
}  // namespace engine
