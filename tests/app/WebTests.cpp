// The browser build writes its data folder to storage after a frame whose commit wrote something:
// the watch must say so exactly once per such commit, and never for a refused or empty one.
#include <gtest/gtest.h>

#include "app/Web.h"

namespace {

struct Refusing : engine::MemorySaveBackend {
    bool refuse = false;
    bool Commit(bool clearFirst, const std::map<std::string, std::optional<engine::SavedValue>>& changes) override {
        return !refuse && MemorySaveBackend::Commit(clearFirst, changes);
    }
};

}  // namespace

TEST(WatchedSaveBackend, ReportsEachCommitThatWroteOnce) {
    auto inner = std::make_unique<Refusing>();
    Refusing* raw = inner.get();
    app::WatchedSaveBackend watch(std::move(inner));

    EXPECT_TRUE(watch.Commit(false, {}));
    EXPECT_FALSE(watch.TakeWritten()) << "nothing was written";

    EXPECT_TRUE(watch.Commit(false, {{"Coins", engine::SavedValue{5}}}));
    EXPECT_EQ(std::get<std::int32_t>(raw->data.at("Coins")), 5);
    EXPECT_TRUE(watch.TakeWritten());
    EXPECT_FALSE(watch.TakeWritten()) << "reported once";

    raw->refuse = true;
    EXPECT_FALSE(watch.Commit(false, {{"Coins", engine::SavedValue{6}}}));
    EXPECT_FALSE(watch.TakeWritten()) << "a refused commit wrote nothing";

    raw->refuse = false;
    EXPECT_TRUE(watch.Commit(true, {}));
    EXPECT_TRUE(raw->data.empty());
    EXPECT_TRUE(watch.TakeWritten()) << "clearing the store is a write";
}
