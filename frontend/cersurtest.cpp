/*
 * Toggles the cursor mode kept in the shared input state, with no copy of its own.
 */
#include "frontend/cersurtest.h"

namespace frontend {

void cersurtest::Start() { input().cursorLock = engine::CursorLock::Confined; }

void cersurtest::Update() {
    if (!input().GetKeyDown(engine::Key::Escape)) return;
    auto& lock = input().cursorLock;
    // Any mode other than Confined becomes Confined.
    lock = lock == engine::CursorLock::Confined ? engine::CursorLock::None : engine::CursorLock::Confined;
}

}  // namespace frontend
