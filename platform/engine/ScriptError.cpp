/*
 * Builds the message for an out-of-range index and throws it as ScriptError.
 */
#include "ScriptError.h"

namespace engine {

void ThrowIndexError(long long index, std::size_t size) {
    throw ScriptError("index " + std::to_string(index) + " outside an array of " + std::to_string(size));
}

}  // namespace engine
