// Small helpers shared by the files of LevelManager (the class is spread over files by job:
// engine hooks, quest start, reports, outcome, leaving, HUD, pause, intro, photo, reflection).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptError.h"

namespace mission::level_manager_detail {

// A component the level manager's object must carry; a scene without it is a script error.
template <class T>
T& Companion(const engine::Component& self) {
    auto c = self.GetComponent<T>();
    if (!c) throw engine::ScriptError(std::string("no ") + T::kTypeName + " on " + self.ObjectPath());
    return *c;
}

inline void SetActive(const engine::Ref<engine::GameObject>& o, bool v) { o->SetActive(v); }

}  // namespace mission::level_manager_detail

namespace mission {

// The names every file of LevelManager uses, said once here instead of at the top of each.
using engine::At;
using engine::Log;
using engine::LogError;
using engine::Routine;
using engine::Wait;
using level_manager_detail::Companion;
using level_manager_detail::SetActive;

}  // namespace mission
