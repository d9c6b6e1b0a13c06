#pragma once
// The preference store on disk: one SQLite file in the data folder, in WAL mode
// with synchronous=NORMAL, so a write reaches the OS before it returns and
// survives the process being killed. Every value is also held in memory
// (loaded at open), so reads never touch the disk.
//
// The game must never crash or stop over its settings file:
// - an unreadable or foreign file is moved aside as "<file>.corrupt-YYYYMMDD-HHMMSS"
//   (with its -wal and -shm), logged as an error, and a fresh store takes its place;
// - a file that cannot be opened at all leaves the store running on memory only
//   (the saved values are still read when the file is readable);
// - a failed write (read-only folder, full disk, I/O error) is logged once per
//   kind of failure and the new value is kept in memory for the session.

#include "engine/prefs/PrefStore.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

class SqlitePrefStore : public PrefStore {
public:
    /// Name of the store's file inside the data folder.
    static constexpr const char* FileName = "prefs.db";

    /// ReadOnly opens an existing file without ever writing to it; every write
    /// then fails like on a read-only disk (tools, and tests of that path).
    enum class Access { ReadWrite, ReadOnly };

    /// Opens or creates the store in `file`. Never throws; problems are logged.
    explicit SqlitePrefStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    const std::filesystem::path& File() const { return file; }
    /// False when the file could not be opened and values live in memory only.
    bool IsPersistent() const { return db != nullptr; }

protected:
    const PrefValue* Find(std::string_view key) const override;
    void Put(std::string_view key, PrefValue value) override;
    void Erase(std::string_view key) override;
    void EraseAll() override;

private:
    enum class OpenResult { Ok, Corrupt, Unavailable };

    OpenResult Connect(std::string& problem);
    OpenResult PrepareSchema(std::string& problem);
    OpenResult LoadValues(sqlite3* from, std::string& problem);
    void Disconnect();
    bool LoadSavedValuesReadOnly();
    bool MoveAside(std::filesystem::path& movedTo, std::string& problem) const;
    /// Runs a prepared write; a failure is logged once per kind, naming `what` and `key`.
    void Run(sqlite3_stmt* statement, std::string_view what, std::string_view key = {});

    std::filesystem::path file;
    Access access;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteOne = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    std::map<std::string, PrefValue, std::less<>> values;
    /// Primary SQLite result codes already logged, so a full disk logs once, not per write.
    std::set<int> reportedFailures;
};

/// Opens the store file (SqlitePrefStore::FileName) in `dataFolder`.
std::unique_ptr<PrefStore> OpenPrefStore(const std::filesystem::path& dataFolder);
