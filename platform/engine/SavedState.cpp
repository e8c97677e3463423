/*
 * Keeps saved values in memory and writes the changes to a backend, either a plain map or an
 * SQLite file. SavedState loads everything once; reads are then answered from `values_`, while
 * each change also goes into `pending_` until a commit succeeds. The SQLite backend takes the
 * save's lock before it opens the file, and ends up writable, read-only, or writable on a new file
 * filled from a damaged one. Failed commits leave the pending changes in place, so a later Commit
 * or Flush writes them together with whatever was added since.
 */
#include "SavedState.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "Log.h"
#include "SaveSalvage.h"

namespace engine {

bool MemorySaveBackend::Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) {
    ++attempts;
    // A set `failWith` refuses before `data` is touched, as a rolled-back transaction would; the
    // attempt is still counted, so `attempts` can run ahead of `commits`.
    if (!failWith.empty()) return false;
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

namespace {

// The `value` column has no declared type, so SQLite keeps what was bound; the `type` number
// beside it says how to read it back.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";

bool IsDamage(int rc) {
    // Extended result codes carry the primary code in their low byte: 779 (a corrupt index)
    // becomes 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

std::string Folder(const std::string& path) {
    auto dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Every row of `prefs`, read whole; false (and `error`) when the read stopped before the end.
bool ReadRows(sqlite3* db, std::map<std::string, SavedValue>& out, std::string& error) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        std::string key(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        // Rows go straight into `out`, so a read that stops early still leaves the caller the rows
        // before that point.
        if (auto v = saves::RowValue(st, 1, key, true)) out[key] = std::move(*v);
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

}  // namespace

SqliteSaveBackend::SqliteSaveBackend(const std::string& path) : path_(path) {
    std::string error;
    // The lock comes first because both later steps change files: OpenWritable sets the journal
    // mode and may create the table, and Salvage renames the save. Neither may happen under
    // another process that is playing with it.
    switch (SaveLock::Take(path + ".lock", lock_, error)) {
        case SaveLock::Result::Busy:
            OpenReadOnly("another Longshot is already playing with this save (" + Folder(path) + ")");
            return;
        case SaveLock::Result::Unavailable:
            OpenReadOnly("the data folder " + Folder(path) + " cannot be written (" + error + ")");
            return;
        case SaveLock::Result::Held:
            break;
    }
    switch (OpenWritable(error)) {
        case OpenResult::Ok:
            return;
        case OpenResult::Damaged:
            Salvage(error);
            return;
        case OpenResult::Unwritable:
            OpenReadOnly(path + " cannot be written (" + error + ")");
            return;
    }
}

SqliteSaveBackend::~SqliteSaveBackend() { Close(); }

void SqliteSaveBackend::Close() {
    if (db_) sqlite3_close(db_);
    // Clearing the pointer lets Close run twice, as happens when OpenWritable fails and
    // OpenReadOnly follows, and it is what LoadAll and Commit test.
    db_ = nullptr;
}

SqliteSaveBackend::OpenResult SqliteSaveBackend::OpenWritable(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message lives in it,
        // so it is copied before Close.
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
    }
    // Lets a statement wait up to two seconds for another connection's lock before it reports
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 1);
    auto run = [&](const char* sql) {
        char* err = nullptr;
        int r = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
        if (r != SQLITE_OK) error = err ? err : sqlite3_errstr(r);
        sqlite3_free(err);
        return r;
    };
    // The journal first: it is what a read-only folder or a full disk refuses.
    rc = run("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) {
        // A damaged page would otherwise only show as a read that stops early.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const unsigned char* verdict = sqlite3_column_text(st, 0);
                std::string v = verdict ? reinterpret_cast<const char*>(verdict) : "";
                // The check answers with a single row \"ok\" or with rows describing problems. The
                // first row is enough to decide, and any other text is turned into SQLITE_CORRUPT
                // so that the return below reports damage.
                rc = v == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
                if (rc != SQLITE_OK) {
                    // Keeps the message on one log line and at a bounded length.
                    std::replace(v.begin(), v.end(), '\n', ' ');
                    error = "the check found: " + v.substr(0, 200);
                }
            } else {
                error = sqlite3_errmsg(db_);
            }
        } else {
            error = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(st);
    }
    // The table is created only after the check has passed, so nothing is added to a file that is
    // about to be salvaged.
    if (rc == SQLITE_OK) rc = run(kSchema);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    Close();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
}

void SqliteSaveBackend::OpenReadOnly(const std::string& why) {
    Close();
    readOnly_ = true;
    notice_ = "Nothing will be saved in this run: " + why + ".";
    LogError("Saved state: " + notice_);
    std::error_code ec;
    // `readOnlyValues_` is left as it is here, so values that Salvage put there beforehand survive
    // when no file exists.
    if (!std::filesystem::exists(path_, ec)) return;  // nothing saved yet: a fresh start that is not kept
    // The journal's shared-memory file may not be makeable here either: then the file is read as it
    // stands on disk, which is safe because nobody can be writing it.
    std::string error;
    // The plain open comes first because it also sees changes still in the journal; the immutable
    // open reads the main file alone and may miss them.
    for (const char* mode : {"", "?immutable=1"}) {
        std::string uri = "file:" + path_ + mode;
        sqlite3* db = nullptr;
        std::map<std::string, SavedValue> rows;
        bool read = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK &&
                    ReadRows(db, rows, error);
        if (!read && db) error = sqlite3_errmsg(db);
        sqlite3_close(db);
        // A complete read wins whatever its size. Of two partial reads the larger is kept: 3 rows
        // from the first try give way to 5 from the second, but not to 2.
        if (read || rows.size() > readOnlyValues_.size()) readOnlyValues_ = std::move(rows);
        if (read) return;
    }
    LogError("Saved state: cannot read " + path_ + ": " + error);
}

void SqliteSaveBackend::Salvage(const std::string& why) {
    Close();
    std::string moved = saves::DamagedName(path_);
    std::error_code ec;
    // The file is moved before it is read, so the new save can take its path and the damaged one
    // is never written over.
    std::filesystem::rename(path_, moved, ec);
    if (ec) {
        OpenReadOnly(path_ + " is damaged (" + why + ") and cannot be moved aside (" + ec.message() + ")");
        return;
    }
    // The journal belongs with its file; the shared-memory index is rebuilt from it.
    std::error_code ignore;
    // SQLite finds a journal by the database's name plus \"-wal\", so it has to take the new name
    // too. Left behind, it would lie beside the new save that is created at the old path.
    if (std::filesystem::exists(path_ + "-wal", ignore))
        std::filesystem::rename(path_ + "-wal", moved + "-wal", ignore);
    std::filesystem::remove(path_ + "-shm", ignore);
    damagedCopy_ = moved;

    std::map<std::string, SavedValue> rows;
    sqlite3* old = nullptr;
    if (sqlite3_open_v2(moved.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        rows = saves::SalvageRows(old);
    sqlite3_close(old);

    std::string error;
    if (OpenWritable(error) != OpenResult::Ok) {
        readOnlyValues_ = rows;
        OpenReadOnly("a new save.db cannot be made (" + error + ")");
        // Set a second time because OpenReadOnly may have read the new, still empty file in full
        // and replaced the recovered values with nothing.
        readOnlyValues_ = std::move(rows);
        return;
    }
    std::map<std::string, std::optional<SavedValue>> all(rows.begin(), rows.end());
    if (!Commit(false, all)) LogError("Saved state: cannot write the recovered values: " + lastError_);
    // `all` holds copies, so the rows can be moved now; the count in the notice is therefore taken
    // from `salvaged_`, not from `rows`.
    salvaged_ = std::move(rows);
    notice_ = path_ + " was damaged (" + why + "): " + std::to_string(salvaged_->size()) +
              " saved values were recovered into a new save.db; the damaged file is kept as " + moved;
    LogError("Saved state: " + notice_);
}

std::map<std::string, SavedValue> SqliteSaveBackend::LoadAll() {
    if (readOnly_) return readOnlyValues_;
    std::map<std::string, SavedValue> out;
    if (!db_) return out;
    std::string error;
    // A partial read is logged and the rows that were reached are still returned.
    if (!ReadRows(db_, out, error)) LogError("Saved state: cannot read all of " + path_ + ": " + error);
    return out;
}

bool SqliteSaveBackend::Commit(bool clearFirst, const std::map<std::string, std::optional<SavedValue>>& changes) {
    if (readOnly_) {
        lastError_ = "this run does not write the save";
        return false;
    }
    if (!db_) {
        lastError_ = "the save is not open";
        return false;
    }
    auto fail = [&](const char* what) {
        // The message is copied before the rollback, which would replace it. When BEGIN itself
        // failed there is nothing to roll back, and the result of that call is ignored.
        lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock at the start, so a conflict shows here and not halfway
    // through the changes. From here to COMMIT the changes stand or fall together.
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
        // A key without a value is a deletion. Both statements are prepared once and reset for
        // each key, since a stepped statement refuses new bindings.
        sqlite3_stmt* st = value ? up : del;
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<std::int32_t>(&*value)) {
                // The numbers 0, 1 and 2 for integer, float and text must match the ones RowValue
                // tests, or stored rows are dropped on the next load.
                sqlite3_bind_int(st, 2, 0);
                sqlite3_bind_int64(st, 3, *i);
            } else if (auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(st, 2, 1);
                // Widening a float to a double is exact, so the cast back in RowValue returns the
                // same number.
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
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot commit");
    return true;
}

SavedState::SavedState(std::unique_ptr<SaveBackend> backend) : backend_(std::move(backend)) {
    values_ = backend_->LoadAll();
}

std::int32_t SavedState::GetInt(const std::string& key, std::int32_t missing) const {
    auto it = values_.find(key);
    if (it == values_.end()) return missing;
    auto* v = std::get_if<std::int32_t>(&it->second);
    // A value of another type counts as missing and is not converted: a key stored as the float
    // 2.0 gives `missing` here. GetFloat and GetString follow the same rule.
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
    values_[key] = v;
    // One entry per key, so setting a key to 1 and then to 2 before a commit writes only the 2.
    pending_[key] = std::move(v);
}
void SavedState::SetInt(const std::string& key, std::int32_t value) { Put(key, value); }
void SavedState::SetFloat(const std::string& key, float value) { Put(key, value); }
void SavedState::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void SavedState::DeleteKey(const std::string& key) {
    values_.erase(key);
    // The empty entry has to stay in `pending_`: it is what tells the backend to delete the row,
    // where merely dropping the key would leave the old value in the file.
    pending_[key] = std::nullopt;
}
void SavedState::DeleteAll() {
    values_.clear();
    // Earlier changes are covered by the clear. Later ones are applied after it in the same
    // commit: set a, DeleteAll, set b leaves only b.
    pending_.clear();
    clearPending_ = true;
}
namespace {
constexpr double kFirstRetryDelay = 1.0;
constexpr double kLongestRetryDelay = 60.0;
// A steady clock does not jump when the system time is changed, so a retry is neither skipped nor
// put off by that.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool SavedState::TryCommit() {
    // The pending changes are dropped only after the backend reports success.
    if (!backend_->Commit(clearPending_, pending_)) return false;
    pending_.clear();
    clearPending_ = false;
    if (failing_) {
        failing_ = false;
        Log("Saved state: saving works again; the progress kept meanwhile is saved");
    }
    return true;
}

bool SavedState::Commit() {
    saveRequested_ = false;
    if (!hasPendingWrites()) return true;
    // Said once when the save was opened: nothing is tried, the values live in memory.
    if (backend_->readOnly()) return false;
    double now = clock_ ? clock_() : SteadySeconds();
    // During the wait the backend is not called at all, so frequent calls do not hammer a full
    // disk; false means the changes are still held in memory.
    if (failing_ && now < nextTry_) return false;
    if (TryCommit()) return true;
    if (!failing_) {
        failing_ = true;
        // The first failure of a run is logged and sets a wait of 1 second; further ones double it
        // silently to 2, 4, 8, 16, 32 and then 60. A success ends the run, and the next failure
        // starts at 1 again.
        retryDelay_ = kFirstRetryDelay;
        LogError("Saved state: saving stopped (" + backend_->lastError() +
                 "); progress is kept in memory and saving is tried again");
    } else {
        retryDelay_ = std::min(retryDelay_ * 2, kLongestRetryDelay);
    }
    nextTry_ = now + retryDelay_;
    return false;
}

bool SavedState::Flush() {
    saveRequested_ = false;
    if (!hasPendingWrites()) return true;
    if (backend_->readOnly()) return false;
    // Tries at once, without regard to the retry wait that Commit keeps, for callers that may get
    // no later chance.
    if (TryCommit()) return true;
    if (!lossReported_) LogError("Saved state: the last progress could not be saved (" + backend_->lastError() + ")");
    lossReported_ = true;
    // Marks saving as failing, so a later commit that succeeds logs the recovery.
    failing_ = true;
    return false;
}
nlohmann::json SavedState::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    // Taken from the values in memory, so changes not yet committed are included and deleted keys
    // are absent.
    for (auto& [k, v] : values_) {
        const std::string& key = k;  // a structured binding cannot be captured before C++20 in clang 14
        std::visit([&](auto& x) { j[key] = x; }, v);
    }
    return j;
}

}  // namespace engine
