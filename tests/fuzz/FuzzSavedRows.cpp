// Saved state, row by row: the input is cut into rows (key, declared type, value of any SQLite type)
// stored in a fresh save file, which the game then reads, changes and commits.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzTypes.h"
#include "platform/engine/SavedState.h"

namespace {

// Turns the input into at most 32 rows written straight into SQLite, then opens the file as saved
// state, so a row's declared type and its stored value can disagree. Reader hands out bytes from
// the front, and each row spends them in a fixed order: key, key kind, declared type, value kind,
// value. The raw connection is closed before the save backend opens the same path.
struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    // Yields 0 once the input is spent, so a row cut short still completes, with the integer 0 as
    // its value.
    std::uint8_t Byte() { return n ? (--n, *p++) : 0; }
    std::string Bytes(std::size_t len) {
        len = std::min(len, n);
        std::string s(reinterpret_cast<const char*>(p), len);
        p += len, n -= len;
        return s;
    }
    std::int64_t Int() {
        // Starts at zero because fewer than 8 bytes may be left; the copy then fills only part of
        // it.
        std::int64_t v = 0;
        std::string b = Bytes(8);
        std::memcpy(&v, b.data(), b.size());
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static const std::string path = fuzz::ScratchPath("rows", true) + ".db";
    // The path is shared by every run in the process, so rows or journal files left behind would
    // leak into this input.
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    // The value column has no declared type, so SQLite keeps each value in the type it was bound
    // with.
    sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &ins, nullptr);
    Reader r{data, size};
    for (int row = 0; row < 32 && r.n; ++row) {
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(ins);
        std::string key = r.Bytes(r.Byte() % 24);
        if (r.Byte() & 1)
            sqlite3_bind_blob(ins, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(ins, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // The signed cast lets negative types in: byte 255 becomes -1.
        sqlite3_bind_int64(ins, 2, static_cast<std::int8_t>(r.Byte()));
        switch (r.Byte() % 5) {
            case 0:
                sqlite3_bind_int64(ins, 3, r.Int());
                break;
            case 1: {
                std::int64_t bits = r.Int();
                double d;
                // Any bit pattern can come up, infinities included; SQLite stores a NaN as NULL.
                std::memcpy(&d, &bits, sizeof d);
                sqlite3_bind_double(ins, 3, d);
                break;
            }
            case 2: {
                std::string s = r.Bytes(r.Byte());
                sqlite3_bind_text(ins, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                std::string s = r.Bytes(r.Byte());
                sqlite3_bind_blob(ins, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(ins, 3);
                break;
        }
        sqlite3_step(ins);
    }
    // Finalized first, because sqlite3_close fails while a statement is still open.
    sqlite3_finalize(ins);
    sqlite3_close(db);

    engine::SavedState prefs(std::make_unique<engine::SqliteSaveBackend>(path));
    for (auto& [k, v] : prefs.values()) {
        prefs.GetInt(k);
        prefs.GetFloat(k);
        prefs.GetString(k);
    }
    // The runner prints the state with bytes that are not UTF-8 replaced.
    prefs.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    prefs.SetInt("Quest", 3);
    prefs.SetFloat("Sensitivity", 0.5f);
    prefs.Commit();
    return 0;
}
