#pragma once
// The persistent typed key-value store: integers, floats and strings with missing-value defaults.
// Writes are visible to every read at once; the engine commits them to the backend at the end of
// each frame in one transaction, so the writes of one frame land together or not at all.
// A read with another type than the stored one returns the missing value.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

struct sqlite3;

namespace engine {

using SavedValue = std::variant<std::int32_t, float, std::string>;

// Where the store lives between runs.
class SaveBackend {
public:
    virtual ~SaveBackend() = default;
    virtual std::map<std::string, SavedValue> LoadAll() = 0;
    // One transaction: every upsert and delete lands, or none does. `clearFirst` empties the store.
    virtual bool Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) = 0;
};

// Keeps nothing between runs (tests, or when the data folder cannot be opened).
class MemorySaveBackend : public SaveBackend {
public:
    std::map<std::string, SavedValue> LoadAll() override { return data; }
    bool Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) override;
    std::map<std::string, SavedValue> data;
    int commits = 0;
};

// `save.db` in the data folder: one table, bound parameters only.
class SqliteSaveBackend : public SaveBackend {
public:
    // Opens (or creates) the database; on failure `ok()` is false and the error is logged.
    explicit SqliteSaveBackend(const std::string& path);
    ~SqliteSaveBackend() override;
    bool ok() const { return db_ != nullptr; }
    std::map<std::string, SavedValue> LoadAll() override;
    bool Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) override;

private:
    ::sqlite3* db_ = nullptr;
    std::string path_;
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

    // Engine side: commit this frame's writes. Returns false (and logs) when the backend refused them;
    // the writes stay pending and are tried again next frame.
    bool Commit();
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
};

}  // namespace engine
