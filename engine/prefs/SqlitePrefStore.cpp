/*
 * Keeps preferences in a memory map and copies each change to an SQLite table. The constructor
 * connects, checks the schema and loads all usable rows, after which reads are answered from the
 * map alone. Put, Erase and EraseAll change the map first and then run a prepared statement; a
 * null statement means the store works in memory only. A corrupt file opened for writing is moved
 * aside and replaced with a new one, while a file that cannot be opened normally may still be read
 * once through a separate read-only connection.
 */
#include "engine/prefs/SqlitePrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <system_error>

namespace {

constexpr const char* NaNText = "NaN";  // SQLite would store a NaN REAL as NULL

// The low byte of an extended result code is its primary code: 778, a failed write, masks to 10,
// which is SQLITE_IOERR.
const char* CodeName(int rc) {
    switch (rc & 0xff) {
        case SQLITE_ERROR: return "SQLITE_ERROR";
        case SQLITE_PERM: return "SQLITE_PERM";
        case SQLITE_BUSY: return "SQLITE_BUSY";
        case SQLITE_LOCKED: return "SQLITE_LOCKED";
        case SQLITE_NOMEM: return "SQLITE_NOMEM";
        case SQLITE_READONLY: return "SQLITE_READONLY";
        case SQLITE_IOERR: return "SQLITE_IOERR";
        case SQLITE_CORRUPT: return "SQLITE_CORRUPT";
        case SQLITE_FULL: return "SQLITE_FULL";
        case SQLITE_CANTOPEN: return "SQLITE_CANTOPEN";
        case SQLITE_PROTOCOL: return "SQLITE_PROTOCOL";
        case SQLITE_CONSTRAINT: return "SQLITE_CONSTRAINT";
        case SQLITE_NOTADB: return "SQLITE_NOTADB";
        default: return "SQLite error";
    }
}

/// "disk I/O error (SQLITE_IOERR)", preferring the connection's own message.
std::string Describe(int rc, sqlite3* db) {
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return std::string(text ? text : sqlite3_errstr(rc)) + " (" + CodeName(rc) + ")";
}

// Decides whether the file itself is bad, and so may be moved aside, or is only unavailable, as
// when it is locked or access is denied.
bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

/// A path as an SQLite URI: only the characters URIs give meaning to are escaped.
std::string FileUri(const std::filesystem::path& path) {
    std::string uri = "file:";
    for (char c : path.string()) {
        // The percent sign needs escaping as well, or a folder named a%41 would be decoded as aA.
        if (c == '%') uri += "%25";
        else if (c == '?') uri += "%3f";
        else if (c == '#') uri += "%23";
        else uri += c;
    }
    return uri;
}

/// Runs a statement that returns at most one row of one text column.
int QueryText(sqlite3* db, const char* sql, std::string& result) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            result.clear();
            rc = SQLITE_OK;
        }
    }
    // Finalizing is also right after a failed prepare: the statement is then null and SQLite
    // ignores it.
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace

SqlitePrefStore::SqlitePrefStore(std::filesystem::path path, Access mode) : file(std::move(path)), access(mode) {
    std::string problem;
    OpenResult result = Connect(problem);
    // Only a store that may write moves the file. In read-only mode a corrupt file stays where it
    // is and the session starts with no saved values.
    if (result == OpenResult::Corrupt && access == Access::ReadWrite) {
        std::filesystem::path movedTo;
        std::string moveProblem;
        if (MoveAside(movedTo, moveProblem)) {
            Log::Error("Preferences file " + file.string() + " is unreadable: " + problem + "; moved it to " +
                       movedTo.string() + " and started with default settings");
            // The old file is out of the way, so this second attempt creates an empty database
            // under the same name.
            result = Connect(problem);
        } else {
            problem += "; it could not be moved aside: " + moveProblem;
        }
    }
    if (result != OpenResult::Ok) {
        // Tried only for an unavailable file, since a corrupt one has no values to rely on. The
        // main connection stays closed either way, so later writes reach the map only.
        bool readSaved = result == OpenResult::Unavailable && LoadSavedValuesReadOnly();
        Log::Error("Cannot open preferences file " + file.string() + ": " + problem +
                   (readSaved ? "; using the saved settings, but changes are kept in memory only for this session"
                              : "; settings are kept in memory only for this session"));
    }
}

SqlitePrefStore::~SqlitePrefStore() { Disconnect(); }

// Leaves either a working connection with its values loaded, or no connection, no statements and
// an empty map. The constructor relies on this to call it a second time.
SqlitePrefStore::OpenResult SqlitePrefStore::Connect(std::string& problem) {
    int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its message has to be
        // read before Disconnect closes it.
        problem = Describe(rc, db);
        Disconnect();
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db, 1);
    // Two copies of the game on one folder wait briefly for each other instead of failing.
    sqlite3_busy_timeout(db, 250);

    OpenResult result = PrepareSchema(problem);
    // No statements means a read-only file without the table: nothing saved yet.
    if (result == OpenResult::Ok && upsert) result = LoadValues(db, problem);
    if (result != OpenResult::Ok) {
        Disconnect();
        // Loading may have stopped halfway, and a partial set of values must not pass for the
        // whole file.
        values.clear();
    }
    return result;
}

// Checks the file, then creates the table if needed and prepares the three write statements. On
// failure it may leave some of them prepared; Connect releases them through Disconnect.
SqlitePrefStore::OpenResult SqlitePrefStore::PrepareSchema(std::string& problem) {
    auto fail = [&](int rc) {
        problem = Describe(rc, db);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };
    // Everything is checked before anything is changed: a file that turns out not to be
    // ours is moved aside exactly as it was found.
    std::string text;
    // SQLite opens files lazily, so a file that is not a database often passes the open call and
    // is first detected by this read.
    if (int rc = QueryText(db, "PRAGMA quick_check", text); rc != SQLITE_OK) return fail(rc);
    if (text != "ok") {
        problem = "integrity check failed: " + text;
        return OpenResult::Corrupt;
    }

    // The table must be ours exactly; anything else is a foreign or damaged file.
    sqlite3_stmt* info = nullptr;
    if (int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &info, nullptr); rc != SQLITE_OK)
        return fail(rc);
    static constexpr const char* columns[] = {"key", "type", "value"};
    int count = 0;
    bool matches = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        // Column 5 is the column's place in the primary key, counted from 1, or 0 if it is not
        // part of it. Only the first column, key, may have 1.
        bool isKey = sqlite3_column_int(info, 5) == 1;
        // The count test comes first so that a fourth column never indexes past the end of
        // columns.
        if (count >= 3 || !name || std::string_view(name) != columns[count] || isKey != (count == 0)) matches = false;
        ++count;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) return fail(rc);

    if (count > 0 && (!matches || count != 3)) {
        problem = "table \"prefs\" does not have the columns key (primary key), type, value";
        return OpenResult::Corrupt;
    }
    if (count == 0) {
        // Without prefs, a database holding any other table is foreign, while one with no tables
        // is new or empty and can be used.
        if (int r = QueryText(db, "SELECT name FROM sqlite_master WHERE type = 'table' LIMIT 1", text); r != SQLITE_OK)
            return fail(r);
        if (!text.empty()) {
            problem = "it is a database of another kind (table \"" + text + "\", no table \"prefs\")";
            return OpenResult::Corrupt;
        }
    }

    if (access == Access::ReadWrite) {
        // WAL + NORMAL: a commit is in the OS's hands when it returns (survives a killed
        // process) without an fsync per write.
        if (int r = QueryText(db, "PRAGMA journal_mode=WAL", text); r != SQLITE_OK) return fail(r);
        if (int r = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr); r != SQLITE_OK)
            return fail(r);
    }
    if (count == 0) {
        // A read-only file without the table has nothing saved and nothing to prepare
        // against; its writes reach memory only, which is what read-only means anyway.
        if (access == Access::ReadOnly) return OpenResult::Ok;
        // The value column has no declared type, so SQLite keeps each value in the storage class
        // it was bound with. LoadValues compares that class with the type code.
        const char* create =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID";
        if (int r = sqlite3_exec(db, create, nullptr, nullptr, nullptr); r != SQLITE_OK) return fail(r);
    }

    // Type and value are replaced together in one statement, so a row never pairs a new value with
    // the old type code.
    const char* upsertSql =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    // These statements live as long as the connection, which is what the persistent flag tells
    // SQLite. A non-null upsert also tells Connect that there is a table to load.
    if (int r = sqlite3_prepare_v3(db, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr); r != SQLITE_OK)
        return fail(r);
    if (int r = sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &deleteOne,
                                   nullptr);
        r != SQLITE_OK)
        return fail(r);
    if (int r = sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll, nullptr);
        r != SQLITE_OK)
        return fail(r);
    return OpenResult::Ok;
}

// Reads rows from the given connection into the map, either the store's own or the temporary
// reader of LoadSavedValuesReadOnly. On failure, rows already read stay in the map and the caller
// clears them.
SqlitePrefStore::OpenResult SqlitePrefStore::LoadValues(sqlite3* from, std::string& problem) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(from, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    // A failed prepare skips the loop and falls through to the error return, because rc is then
    // not SQLITE_DONE.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(select)) != SQLITE_ROW) break;
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length comes from SQLite, not from a terminator, so a key containing a zero byte is
        // kept whole.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        std::int64_t type = sqlite3_column_int64(select, 1);
        int storage = sqlite3_column_type(select, 2);
        bool loaded = false;
        if (type == static_cast<int>(PrefType::Int) && storage == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(select, 2);
            // SQLite integers have 64 bits. A stored 3000000000 does not fit an int32, so the key
            // is skipped with a warning instead of being cut down to another number.
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                values.insert_or_assign(key, PrefValue(static_cast<std::int32_t>(v)));
                loaded = true;
            }
        } else if (type == static_cast<int>(PrefType::Float) && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // Integer storage is accepted for a float too, so a row holding 2 loads as 2.0.
            values.insert_or_assign(key, PrefValue(static_cast<float>(sqlite3_column_double(select, 2))));
            loaded = true;
        } else if (type == static_cast<int>(PrefType::Float) && storage == SQLITE_TEXT &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(select, 2))) == NaNText) {
            values.insert_or_assign(key, PrefValue(std::numeric_limits<float>::quiet_NaN()));
            loaded = true;
        } else if (type == static_cast<int>(PrefType::String) && storage == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            values.insert_or_assign(key, PrefValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(select, 2)))));
            loaded = true;
        }
        // One odd row costs that key, not the whole file; the row stays until the key is written.
        if (!loaded)
            Log::Warning("Preferences file " + file.string() + ": ignoring key " + Quoted(key) +
                         ", its stored value does not match its type " + std::to_string(type));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        problem = Describe(rc, from);
        return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

// Statements go before the connection, because sqlite3_close refuses to close while any remain.
// Null handles are ignored, so this can run after a partial connect or twice in a row.
void SqlitePrefStore::Disconnect() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(deleteOne);
    sqlite3_finalize(deleteAll);
    upsert = deleteOne = deleteAll = nullptr;
    sqlite3_close(db);  // the last connection checkpoints the WAL into the file
    db = nullptr;
}

// Fills the map through a short-lived connection and leaves db and the write statements null, so
// nothing from this session can reach the file.
bool SqlitePrefStore::LoadSavedValuesReadOnly() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // immutable: no locks and no -shm, so this works in a folder we cannot write to.
    sqlite3* reader = nullptr;
    std::string uri = FileUri(file) + "?mode=ro&immutable=1";
    bool ok = sqlite3_open_v2(uri.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK;
    std::string problem;
    ok = ok && LoadValues(reader, problem) == OpenResult::Ok;
    // Closed even when opening failed, since SQLite may have allocated the handle anyway.
    sqlite3_close(reader);
    if (!ok) values.clear();
    return ok;
}

// Expects the connection to be closed already, which Connect ensures when it fails. The new name
// lies in the same folder, so the rename does not cross file systems.
bool SqlitePrefStore::MoveAside(std::filesystem::path& movedTo, std::string& problem) const {
    std::string base = file.string() + ".corrupt-" + TimeStamp();
    std::error_code ec;
    movedTo = base;
    // If the stamped name is taken, -2 is added, then -3 and so on, so an earlier moved file is
    // not overwritten.
    for (int n = 2; std::filesystem::exists(movedTo, ec); ++n) movedTo = base + "-" + std::to_string(n);
    std::filesystem::rename(file, movedTo, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    // The companions take the new base name plus their own suffix, so SQLite still finds them
    // beside the moved database. Trouble here does not change the result, as the main file has
    // already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            std::filesystem::rename(companion, movedTo.string() + suffix, ec);
            // A stale companion left behind would be applied to the fresh file.
            if (ec) std::filesystem::remove(companion, ec);
        }
    }
    return true;
}

const PrefValue* SqlitePrefStore::Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void SqlitePrefStore::Put(std::string_view key, PrefValue value) {
    // Memory first: if the disk refuses the write, the session still sees the new value.
    auto it = values.insert_or_assign(std::string(key), std::move(value)).first;
    if (!upsert) return;
    // SQLITE_STATIC makes SQLite keep pointers instead of copies. Binding the map's own strings
    // keeps the bytes alive until Run has stepped the statement and cleared the bindings.
    const std::string& storedKey = it->first;
    const PrefValue& stored = it->second;
    sqlite3_bind_text(upsert, 1, storedKey.data(), static_cast<int>(storedKey.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, static_cast<int>(TypeOf(stored)));
    if (const auto* i = std::get_if<std::int32_t>(&stored)) {
        sqlite3_bind_int(upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&stored)) {
        // A NULL would also break the NOT NULL rule of the value column. LoadValues turns this
        // text back into a NaN, and the type code keeps it apart from a string with the same
        // letters.
        if (std::isnan(*f)) sqlite3_bind_text(upsert, 3, NaNText, -1, SQLITE_STATIC);
        else sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
    } else {
        const auto& s = std::get<std::string>(stored);
        sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    Run(upsert, "preference", key);
}

void SqlitePrefStore::Erase(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    // The map entry is gone by now, so the key reads as absent for this session whether or not the
    // row can be deleted.
    if (!deleteOne) return;
    sqlite3_bind_text(deleteOne, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Run(deleteOne, "the deletion of preference", key);
}

void SqlitePrefStore::EraseAll() {
    values.clear();
    if (deleteAll) Run(deleteAll, "the deletion of every preference");
}

// Steps a bound statement once and leaves it ready for reuse on both paths: reset allows new
// bindings, and clearing drops the pointers to the caller's strings. A failure is logged, not
// returned, so Put and the erase methods carry on.
void SqlitePrefStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return;
    }
    std::string problem = Describe(rc, db);  // before reset, which may replace the message
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Each primary code is logged once per store: ten writes to a full disk give one message, and
    // a later SQLITE_READONLY still gets its own.
    if (!reportedFailures.insert(rc & 0xff).second) return;
    std::string subject(what);
    if (!key.empty()) subject += " " + Quoted(key);
    Log::Error("Cannot save " + subject + " to " + file.string() + ": " + problem +
               "; the value is kept in memory for this session (further " + CodeName(rc) +
               " failures are not logged)");
}

// Opening and loading finish before this returns. A file that cannot be used still yields a store,
// one that keeps its changes in memory.
std::unique_ptr<PrefStore> OpenPrefStore(const std::filesystem::path& dataFolder) {
    return std::make_unique<SqlitePrefStore>(dataFolder / SqlitePrefStore::FileName);
}
