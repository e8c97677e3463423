#pragma once
// Inside the SQLite save backend: reading rows, and reading what is left of a damaged file.
#include <map>
#include <optional>
#include <string>

#include "SavedState.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::saves {

// The value of a row whose declared type is in column `typeCol` and value in `typeCol + 1`; nothing
// (with a warning when `warn`) when the stored value does not fit its declared type.
std::optional<SavedValue> RowValue(::sqlite3_stmt* st, int typeCol, const std::string& key, bool warn);

// Every row of `prefs` that can still be read from a damaged database: by the key index and by row
// order, stepping over pages that cannot be read.
std::map<std::string, SavedValue> SalvageRows(::sqlite3* db);

// `dir/save.damaged-YYYYMMDD-HHMMSS.db` for the local time now, with a number added when taken.
std::string DamagedName(const std::string& savePath);

}  // namespace engine::saves
