#pragma once
// A script error ends the callback or routine step it is thrown in; the engine logs it with the
// object and component and the frame goes on. Thrown by the checked helpers below and by weak handles.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& reason) : std::runtime_error(reason) {}
};

[[noreturn]] void ThrowIndexError(long long index, std::size_t size);

// Checked indexing into scene data: an index outside the array is a script error, never a read past it.
template <class Vec>
auto& At(Vec& v, long long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= v.size()) ThrowIndexError(index, v.size());
    return v[static_cast<std::size_t>(index)];
}

}  // namespace engine
