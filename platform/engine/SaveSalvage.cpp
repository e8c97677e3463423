/*
 * Turns rows of the `prefs` table back into typed values and collects what a damaged database
 * still gives up. A row passes through RowValue, which checks the stored value against its type
 * number; ordinary loading uses the same check, with warnings on. SalvageRows runs two passes over
 * one map, first by key and then by row id, and a key found by the first is not read again by the
 * second. DamagedName picks the free file name that the damaged save is moved to.
 */
#include "SaveSalvage.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>

#include "Log.h"

namespace engine::saves {

std::optional<SavedValue> RowValue(sqlite3_stmt* st, int typeCol, const std::string& key, bool warn) {
    int type = sqlite3_column_int(st, typeCol);
    int valueType = sqlite3_column_type(st, typeCol + 1);
    // A row whose stored value does not match its declared type is ignored (a tampered file).
    if (type == 0 && valueType == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(st, typeCol + 1);
        // The column holds 64-bit integers, so 3000000000 fits the file but not the 2147483647
        // limit here; it is refused rather than wrapped to another number.
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
        if (warn) LogWarning("Saved state: ignoring out-of-range integer '" + key + "'");
    } else if (type == 1 && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
        double v = sqlite3_column_double(st, typeCol + 1);
        // The range is tested before the cast because a double such as 1e39 has no float value to
        // convert to.
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
        if (warn) LogWarning("Saved state: ignoring out-of-range float '" + key + "'");
    } else if (type == 2 && valueType == SQLITE_TEXT) {
        const unsigned char* s = sqlite3_column_text(st, typeCol + 1);
        // The length comes from SQLite, not from a terminator, so text with a zero byte inside
        // keeps its full length. The text is fetched first because the byte count refers to that
        // converted form.
        return std::string(reinterpret_cast<const char*>(s),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, typeCol + 1)));
    } else if (warn) {
        LogWarning("Saved state: ignoring malformed entry '" + key + "'");
    }
    return std::nullopt;
}

namespace {

std::optional<std::string> KeyAt(sqlite3_stmt* st, int col) {
    const unsigned char* k = sqlite3_column_text(st, col);
    if (!k) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(k), static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
}

// Keys through the primary key's index (its pages are apart from the rows'), each row then found by
// its key: a damaged page of rows loses only the rows on it.
void ByIndex(sqlite3* db, std::map<std::string, SavedValue>& out) {
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY key", -1, &keys, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &row, nullptr) == SQLITE_OK) {
        // An unreadable index page ends this loop just as the last key does; keys not reached by
        // then are left to ByRowOrder.
        while (sqlite3_step(keys) == SQLITE_ROW) {
            auto key = KeyAt(keys, 0);
            if (!key || out.count(*key)) continue;
            // A statement that has been stepped must be reset before it takes a new binding. The
            // reset also clears a failed read of the previous key, so one bad row does not stop
            // the rest.
            sqlite3_reset(row);
            sqlite3_bind_text(row, 1, key->c_str(), static_cast<int>(key->size()), SQLITE_TRANSIENT);
            if (sqlite3_step(row) == SQLITE_ROW)
                if (auto v = RowValue(row, 0, *key, false)) out[*key] = *v;
        }
    }
    sqlite3_finalize(keys);
    sqlite3_finalize(row);
}

// Rows in row-id order; where a page cannot be read, starts again further on with a step that
// doubles, so a damaged leaf is passed over in a few tries.
void ByRowOrder(sqlite3* db, std::map<std::string, SavedValue>& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT rowid, key, type, value FROM prefs WHERE rowid > ?1 ORDER BY rowid", -1, &st,
                           nullptr) != SQLITE_OK)
        return;
    sqlite3_int64 after = std::numeric_limits<sqlite3_int64>::min();
    sqlite3_int64 step = 1;
    // The 64 tries are shared by the whole scan, not granted for each damaged place.
    for (int restarts = 0; restarts < 64; ++restarts) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, after);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            after = sqlite3_column_int64(st, 0);
            // Any row that reads, even one whose key is already known, puts the step back to 1, so
            // the next damaged place is again probed closely.
            step = 1;
            auto key = KeyAt(st, 1);
            if (!key || out.count(*key)) continue;
            if (auto v = RowValue(st, 2, *key, false)) out[*key] = *v;
        }
        if (rc == SQLITE_DONE) break;
        if (after > std::numeric_limits<sqlite3_int64>::max() - step) break;
        // If row 40 was the last one read, the failures that follow restart after 41, 43, 47 and
        // 55. When no row has been read yet the scan jumps to 0, since stepping up from the lowest
        // 64-bit number would never get near the usual ids.
        after = after == std::numeric_limits<sqlite3_int64>::min() ? 0 : after + step;
        step = step > std::numeric_limits<sqlite3_int64>::max() / 2 ? step : step * 2;
    }
    sqlite3_finalize(st);
}

}  // namespace

std::map<std::string, SavedValue> SalvageRows(sqlite3* db) {
    std::map<std::string, SavedValue> out;
    ByIndex(db, out);
    ByRowOrder(db, out);
    return out;
}

std::string DamagedName(const std::string& savePath) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    auto dir = std::filesystem::path(savePath).parent_path();
    std::string base = std::string("save.damaged-") + stamp;
    std::error_code ec;
    for (int n = 1;; ++n) {
        auto p = dir / (base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".db");
        // The time stamp counts whole seconds, so a second file in the same second gets \"-2\". A
        // failed check counts as free, which ends the loop and leaves the error to the rename.
        if (!std::filesystem::exists(p, ec)) return p.string();
    }
}

}  // namespace engine::saves
