/*
 * Holds typed key-value pairs in memory and passes changes on to a backend, which is either a
 * plain map or an SQLite table. SavedState loads the whole store once in its constructor, so later
 * reads touch only values_. Each write goes to values_ and to pending_, where an entry without a
 * value stands for a delete. SavedState::Commit hands pending_ to the backend as one batch and
 * forgets it only on success, so a refused batch merges with later writes and goes out on a later
 * call.
 */
#include "SavedState.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "Log.h"

namespace engine {

bool MemorySaveBackend::Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) {
    // Clearing has to come first: the changes were made after the clear, so clearing last would
    // wipe them too.
    if (clearFirst) data.clear();
    for (auto& [k, v] : changes) {
        if (v)
            data[k] = *v;
        else
            data.erase(k);
    }
    ++commits;
    return true;
}

// A failed open or a failed schema both end with db_ null, the state that ok(), LoadAll and Commit
// test for.
SqliteSaveBackend::SqliteSaveBackend(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        LogError("Saved state: cannot open " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // SQLite usually returns a handle even when opening fails, so it still has to be closed,
        // but only after sqlite3_errmsg has read from it. Closing null does nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // While another connection holds the lock, calls wait up to 2000 ms before they fail as busy.
    sqlite3_busy_timeout(db_, 2000);
    char* err = nullptr;
    // The value column has no declared type, so SQLite keeps each value in the storage class it
    // was bound with. LoadAll depends on that when it compares the value with the type column.
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        LogError("Saved state: cannot prepare " + path + ": " + (err ? err : "unknown error"));
        sqlite3_free(err);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteSaveBackend::~SqliteSaveBackend() {
    if (db_) sqlite3_close(db_);
}

std::map<std::string, SavedValue> SqliteSaveBackend::LoadAll() {
    std::map<std::string, SavedValue> out;
    if (!db_) return out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        LogError(std::string("Saved state: cannot read: ") + sqlite3_errmsg(db_));
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k));
        int type = sqlite3_column_int(st, 1);
        // Read the storage class before fetching the value: fetching may convert the column, and
        // its reported type is then undefined.
        int valueType = sqlite3_column_type(st, 2);
        // A row whose stored value does not match its declared type is ignored (a tampered file).
        if (type == 0 && valueType == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // SQLite integers have 64 bits. A stored 3000000000 is above 2147483647, so the key is
            // left out and reads give the missing value rather than a wrapped number.
            if (v >= INT32_MIN && v <= INT32_MAX)
                out[key] = static_cast<std::int32_t>(v);
            else
                LogWarning("Saved state: ignoring out-of-range integer '" + key + "'");
        } else if (type == 1 && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            // A value such as 1e39 is finite as a double but above the largest float, about
            // 3.4e38, so it is dropped before the cast.
            double v = sqlite3_column_double(st, 2);
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
                out[key] = static_cast<float>(v);
            else
                LogWarning("Saved state: ignoring out-of-range float '" + key + "'");
        } else if (type == 2 && valueType == SQLITE_TEXT) {
            const unsigned char* s = sqlite3_column_text(st, 2);
            // The byte count keeps text with embedded zero bytes whole. The copy is needed because
            // SQLite's buffer lasts only until the next step.
            out[key] = std::string(reinterpret_cast<const char*>(s), static_cast<std::size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            LogWarning("Saved state: ignoring malformed entry '" + key + "'");
        }
    }
    sqlite3_finalize(st);
    return out;
}

bool SqliteSaveBackend::Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) {
    if (!db_) return false;
    // The error text is read before the rollback, which would replace it. If BEGIN itself failed
    // there is nothing to roll back, and the result of that call is ignored.
    auto fail = [&](const char* what) {
        LogError(std::string("Saved state: ") + what + ": " + sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a conflict with another writer shows up here
    // and not halfway through the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot begin");
    if (clearFirst && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot clear");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &up,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) != SQLITE_OK) {
        sqlite3_finalize(up);
        sqlite3_finalize(del);
        return fail("cannot prepare");
    }
    bool ok = true;
    for (auto& [key, value] : changes) {
        sqlite3_stmt* st = value ? up : del;
        // A statement that has been stepped must be reset before it can be bound again.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            // The codes 0 for integer, 1 for float and 2 for string must stay in step with the
            // ones LoadAll checks.
            if (auto* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(st, 2, 0);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(st, 2, 1);
                sqlite3_bind_double(st, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_int(st, 2, 2);
                sqlite3_bind_text(st, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    if (!ok) return fail("cannot write");
    // A COMMIT that fails as busy leaves the transaction open, so fail rolls it back and the next
    // BEGIN can work.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot commit");
    return true;
}

SavedState::SavedState(std::unique_ptr<SaveBackend> backend) : backend_(std::move(backend)) {
    values_ = backend_->LoadAll();
}

std::int32_t SavedState::GetInt(const std::string& key, std::int32_t missing) const {
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    // Types are not converted: after SetFloat("a", 3), GetInt("a", 7) returns 7.
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : missing;
}
float SavedState::GetFloat(const std::string& key, float missing) const {
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : missing;
}
std::string SavedState::GetString(const std::string& key, const std::string& missing) const {
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : missing;
}
void SavedState::Put(const std::string& key, SavedValue v) {
    // The copy comes before the move; in the other order values_ would receive a moved-from value.
    values_[key] = v;
    pending_[key] = std::move(v);
}
void SavedState::SetInt(const std::string& key, std::int32_t value) { Put(key, value); }
void SavedState::SetFloat(const std::string& key, float value) { Put(key, value); }
void SavedState::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void SavedState::DeleteKey(const std::string& key) {
    values_.erase(key);
    // The empty entry replaces a value set earlier in the same batch, so that value never reaches
    // the backend.
    pending_[key] = std::nullopt;
}
void SavedState::DeleteAll() {
    values_.clear();
    // Writes made before the clear are pointless now. SetInt("a", 1), DeleteAll, SetInt("b", 2)
    // commits a clear and "b" alone.
    pending_.clear();
    clearPending_ = true;
}
bool SavedState::Commit() {
    saveRequested_ = false;
    if (!hasPendingWrites()) return true;
    if (!backend_->Commit(clearPending_, pending_)) return false;
    pending_.clear();
    clearPending_ = false;
    return true;
}
nlohmann::json SavedState::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        const std::string& key = k;  // a structured binding cannot be captured before C++20 in clang 14
        std::visit([&](auto& x) { j[key] = x; }, v);
    }
    return j;
}

}  // namespace engine
