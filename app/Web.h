#pragma once
// The browser build's side of the runner: the page's animation frames drive the loop, saved state
// is written to the browser's storage after a frame that committed something, and the page hears of
// the first frame and of the end. Off the browser only the save watch exists (it is plain C++).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/SavedState.h"

namespace app {

// Passes everything to the real backend and remembers that a commit with changes went through, so
// the browser build knows when its copy in storage is behind.
class WatchedSaveBackend : public engine::SaveBackend {
public:
    explicit WatchedSaveBackend(std::unique_ptr<engine::SaveBackend> inner) : inner_(std::move(inner)) {}
    std::map<std::string, engine::SavedValue> LoadAll() override { return inner_->LoadAll(); }
    bool Commit(bool clearFirst, const std::map<std::string, std::optional<engine::SavedValue>>& changes) override;
    std::string lastError() const override { return inner_->lastError(); }
    bool readOnly() const override { return inner_->readOnly(); }
    std::string notice() const override { return inner_->notice(); }
    // True once after each commit that wrote something.
    bool TakeWritten();
    engine::SaveBackend& inner() { return *inner_; }

private:
    std::unique_ptr<engine::SaveBackend> inner_;
    bool written_ = false;
};

namespace web {

// Hands the loop to the page: `step` runs once per animation frame until it returns false, then
// `finish` runs and its code goes to the page. Never returns in the browser; elsewhere it runs the
// same loop itself.
int RunMainLoop(std::function<bool()> step, std::function<int()> finish);
// Asks the page to write the data folder to storage (it never runs two writes at once).
void RequestSync();
// The first frame was shown.
void FirstFrame();
// The game stopped with this exit code (the page shows why; the log said it).
void Exited(int code);
// The back key pressed by the page since the last call.
bool TakeBackKey();

}  // namespace web
}  // namespace app
