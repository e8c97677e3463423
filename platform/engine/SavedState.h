#pragma once
// The persistent typed key-value store: integers, floats and strings with missing-value defaults.
// Writes are visible to every read at once; the engine commits them to the backend at the end of
// each frame in one transaction, so the writes of one frame land together or not at all.
// A read with another type than the stored one returns the missing value.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

#include "SaveLock.h"

struct sqlite3;

namespace engine {

using SavedValue = std::variant<std::int32_t, float, std::string>;

// Where the store lives between runs.
class SaveBackend {
public:
    virtual ~SaveBackend() = default;
    virtual std::map<std::string, SavedValue> LoadAll() = 0;
    // One transaction: every upsert and delete lands, or none does. `clearFirst` empties the store.
    // On false, `lastError()` says why (the caller decides what to log, and when).
    virtual bool Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) = 0;
    virtual std::string lastError() const { return {}; }
    // True when this run reads the save but never writes it (another game holds it, the folder or
    // the disk cannot be written). `notice()` is then the one line the player is told.
    virtual bool readOnly() const { return false; }
    // What the player must hear once about the save as it was opened ("" when nothing): why nothing
    // will be saved, or what was recovered from a damaged file and where that file is.
    virtual std::string notice() const { return {}; }
};

// Keeps nothing between runs (tests, or when the data folder cannot be opened).
class MemorySaveBackend : public SaveBackend {
public:
    std::map<std::string, SavedValue> LoadAll() override { return data; }
    bool Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) override;
    std::string lastError() const override { return failWith; }
    std::map<std::string, SavedValue> data;
    int commits = 0;
    int attempts = 0;
    std::string failWith;  // non-empty: every commit fails with this reason (tests of a failing disk)
};

// `save.db` in the data folder: one table, bound parameters only.
//
// Opening: the process first takes the save's lock file (`save.db.lock`); a second game on the same
// folder opens the save read-only. The file is checked; a damaged one is moved aside under a dated
// name and every row that can still be read goes into a new `save.db`. When the file cannot be
// written at all (a read-only folder, a full disk, no journal can be made), it is read read-only.
class SqliteSaveBackend : public SaveBackend {
public:
    explicit SqliteSaveBackend(const std::string& path);
    ~SqliteSaveBackend() override;
    // Open for writing.
    bool ok() const { return db_ != nullptr; }
    std::map<std::string, SavedValue> LoadAll() override;
    bool Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) override;
    std::string lastError() const override { return lastError_; }
    bool readOnly() const override { return readOnly_; }
    std::string notice() const override { return notice_; }
    // Where a damaged save was moved ("" when it was not).
    const std::string& damagedCopy() const { return damagedCopy_; }

private:
    enum class OpenResult { Ok, Damaged, Unwritable };
    OpenResult OpenWritable(std::string& error);
    void OpenReadOnly(const std::string& why);
    void Salvage(const std::string& why);
    void Close();
    ::sqlite3* db_ = nullptr;
    std::string path_;
    std::unique_ptr<SaveLock> lock_;
    bool readOnly_ = false;
    std::map<std::string, SavedValue> readOnlyValues_;           // read at open when read-only
    std::optional<std::map<std::string, SavedValue>> salvaged_;  // what a salvage wrote, loaded once
    std::string lastError_, notice_, damagedCopy_;
};

class SavedState {
public:
    explicit SavedState(std::unique_ptr<SaveBackend> backend = std::make_unique<MemorySaveBackend>());

    std::int32_t GetInt(const std::string& key, std::int32_t missing = 0) const;
    float GetFloat(const std::string& key, float missing = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& missing = "") const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Asks for the pending writes to be committed (they are at the end of the frame anyway).
    void Save() { saveRequested_ = true; }

    // Engine side: commit this frame's writes. When the backend refuses them, they stay pending (the
    // values stay readable) and are tried again after a delay that grows from one second to a minute;
    // the log says once that saving stopped and once that it works again, when every write kept
    // meanwhile lands together. A read-only save is never tried. False when nothing was written.
    bool Commit();
    // Commit now, whatever the delay (the end of a run); logs when the writes are lost.
    bool Flush();
    // True while saving fails (between the two log lines).
    bool failing() const { return failing_; }
    // The seconds clock the retry delay counts (steady wall time by default; tests drive it).
    void SetRetryClock(std::function<double()> clock) { clock_ = std::move(clock); }
    bool hasPendingWrites() const { return clearPending_ || !pending_.empty(); }
    // {"Key": value, ...} in key order.
    nlohmann::json ToJson() const;
    const std::map<std::string, SavedValue>& values() const { return values_; }
    SaveBackend& backend() { return *backend_; }

private:
    void Put(const std::string& key, SavedValue v);
    std::unique_ptr<SaveBackend> backend_;
    std::map<std::string, SavedValue> values_;
    std::map<std::string, std::optional<SavedValue>> pending_;
    bool clearPending_ = false;
    bool saveRequested_ = false;
    bool TryCommit();
    std::function<double()> clock_;
    bool failing_ = false;
    bool lossReported_ = false;  // Flush said the last writes are lost (the runner's end, then the engine's)
    double retryDelay_ = 0, nextTry_ = 0;
};

}  // namespace engine
