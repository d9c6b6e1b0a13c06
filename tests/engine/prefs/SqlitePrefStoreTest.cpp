/*
 * Opens preference stores on files in a temporary folder and checks what is on disk after closing,
 * a killed process, damage or refused writes. The usual pattern is to change a store, let it go
 * out of scope, and read the file through a second store, so a value held only in memory cannot
 * pass. Failure tests also capture the log and expect exactly one error, while the store itself
 * must keep working. A file that cannot be used as a store is moved aside and replaced; one that
 * cannot be opened at all leaves a store that works from memory.
 */
#include "engine/prefs/SqlitePrefStore.h"

#include "engine/core/Log.h"
#include "tests/engine/files/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SqlitePrefStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from `folder`, which therefore has to be declared first. The path is only a name;
    // nothing is created until a test opens or writes it.
    std::filesystem::path file = folder / SqlitePrefStore::FileName;

    // Keeps just the error texts, in log order, so tests can count failures without counting other
    // messages.
    std::vector<std::string> Errors(const LogCapture& cap) const {
        std::vector<std::string> out;
        for (const auto& l : cap.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }
    // `rfind` with position 0 can match only at the start of the name, which makes it a prefix
    // test.
    std::vector<std::filesystem::path> MovedAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
            if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
};

TEST_F(SqlitePrefStoreTest, ValuesSurviveReopening) {
    // The quote would end an SQL string literal if the key were pasted into a statement, so this
    // passes only when keys are treated as plain data.
    const std::string awkwardKey = "k'); DROP TABLE prefs; --";
    {
        SqlitePrefStore store(file);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("LEVEL", 3);
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetFloat("sounds", 0.35f);
        // SQLite turns a NaN bound as a REAL into NULL, so bringing it back takes special care in
        // the store.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        store.SetString("Mode", "ParkingMode");
        // The length of 6 keeps the embedded zero byte: a, zero, b, a space and the two bytes of
        // one UTF-8 letter.
        store.SetString(awkwardKey, std::string("a\0b \xC3\xA9", 6));
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        store.SetInt("retyped", 1);
        store.SetString("retyped", "now text");
    }
    LogCapture cap;
    SqlitePrefStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("LEVEL"), 3);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetFloat("sounds"), 0.35f);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("Mode"), "ParkingMode");
    EXPECT_EQ(store.GetString(awkwardKey), std::string("a\0b \xC3\xA9", 6));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetString("retyped"), "now text");
    EXPECT_EQ(store.GetInt("retyped", -1), -1);
    // Reopening a healthy file must log nothing at any level.
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(SqlitePrefStoreTest, DeleteAllIsPersisted) {
    {
        SqlitePrefStore store(file);
        store.SetInt("COINSEARNED", 500);
        store.DeleteAll();
    }
    EXPECT_FALSE(SqlitePrefStore(file).HasKey("COINSEARNED"));
}

// A child process writes and is then killed, so no destructor or exit handler can help the data
// reach the file. The pipe tells the parent when both writes have returned.
TEST_F(SqlitePrefStoreTest, WriteSurvivesKillRightAfterIt) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Log::SetEchoEnabled(false);
        {
            auto store = std::make_unique<SqlitePrefStore>(file);
            store->SetInt("COINSEARNED", 1200);
            store->SetString("Mode", "challange");
            char marker = 'w';
            // Sent only after both writes, so the parent cannot kill the child too early. `_exit`
            // leaves without running the destructors and exit handlers of the copied test process.
            if (write(pipeFds[1], &marker, 1) != 1) _exit(2);
            for (;;) pause();  // never closes the store: the kill is the only way out
        }
    }
    // The parent gives up its own write end; otherwise a child that died early would leave the
    // read below waiting forever instead of returning 0.
    close(pipeFds[1]);
    char marker = 0;
    ASSERT_EQ(read(pipeFds[0], &marker, 1), 1);
    close(pipeFds[0]);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    // Reaps the child and makes sure it is gone before the file is opened again; the status then
    // confirms that a signal ended it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The write is still only in the WAL: no clean close ever checkpointed it.
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
    // Opened only after the WAL check, since a new connection may checkpoint and remove that file.
    SqlitePrefStore store(file);
    EXPECT_EQ(store.GetInt("COINSEARNED"), 1200);
    EXPECT_EQ(store.GetString("Mode"), "challange");
}

// A fixed formula gives the same 4096 bytes on every run. The first is 11, not the S that starts a
// SQLite header.
void WriteGarbage(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 37 + 11) & 0xff));
}

// A valid SQLite file that has no prefs table, so the database opens and only its contents are
// wrong.
void WriteForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The table has the expected name but not the columns the store needs, so a check for the name
// alone would accept it.
void WriteWrongPrefsTable(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Pairs a way of spoiling the file with a name. The stream operator lets GoogleTest print that
// name instead of raw bytes.
struct DamageCase {
    const char* name;
    void (*damage)(const std::filesystem::path&);
    friend std::ostream& operator<<(std::ostream& out, const DamageCase& c) { return out << c.name; }
};

class SqlitePrefStoreDamaged : public SqlitePrefStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SqlitePrefStoreDamaged, IsMovedAsideAndReplacedByAFreshStore) {
    GetParam().damage(file);
    // Read before the store touches the file, to compare byte for byte with the copy moved aside.
    std::ifstream in(file, std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(in)), {});
    in.close();

    LogCapture cap;
    // Silences the expected error on the console; LogCapture still receives it.
    Log::SetEchoEnabled(false);
    auto store = std::make_unique<SqlitePrefStore>(file);
    Log::SetEchoEnabled(true);

    std::vector<std::filesystem::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    std::ifstream kept(moved[0], std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(kept)), {}) == original)
        << "the damaged file must be kept exactly as it was";
    std::vector<std::string> errors = Errors(cap);
    ASSERT_EQ(errors.size(), 1u);
    // The single error must name both the original path and the new one, so the kept data can be
    // found.
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];

    EXPECT_TRUE(store->IsPersistent());
    // The default of 1 coming back shows that the replacement starts empty.
    EXPECT_EQ(store->GetInt("LEVEL", 1), 1);
    store->SetInt("LEVEL", 4);
    // Closes the store first, so the last check reads what was saved in the new file.
    store.reset();
    EXPECT_EQ(SqlitePrefStore(file).GetInt("LEVEL", 1), 4);
}

INSTANTIATE_TEST_SUITE_P(Damage, SqlitePrefStoreDamaged,
                         ::testing::Values(DamageCase{"GarbageBytes", WriteGarbage},
                                           DamageCase{"ForeignDatabase", WriteForeignDatabase},
                                           DamageCase{"WrongPrefsTable", WriteWrongPrefsTable}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SqlitePrefStoreTest, FailedWritesAreLoggedOnceAndKeptInMemory) {
    { SqlitePrefStore(file).SetInt("LEVEL", 3); }

    // Read-only access makes SQLite refuse every write, as a read-only disk does
    // (chmod cannot stop root, which CI runs as).
    LogCapture cap;
    Log::SetEchoEnabled(false);
    SqlitePrefStore store(file, SqlitePrefStore::Access::ReadOnly);
    // Reading still works in this mode; only changes are refused.
    EXPECT_EQ(store.GetInt("LEVEL"), 3);
    // Four refused changes follow, the delete included, yet just one error may be logged for all
    // of them.
    store.SetInt("LEVEL", 5);
    store.SetInt("COINSEARNED", 100);
    store.SetString("Mode", "free");
    store.DeleteKey("COINSEARNED");
    Log::SetEchoEnabled(true);

    std::vector<std::string> errors = Errors(cap);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("SQLITE_READONLY"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // The store answers from memory after a refusal: the new values are visible and the deleted
    // key is gone, while the file still holds 3.
    EXPECT_EQ(store.GetInt("LEVEL"), 5);
    EXPECT_EQ(store.GetString("Mode"), "free");
    EXPECT_FALSE(store.HasKey("COINSEARNED"));
    EXPECT_EQ(SqlitePrefStore(file).GetInt("LEVEL"), 3) << "nothing reached the file";
}

TEST_F(SqlitePrefStoreTest, ReadOnlyFolderKeepsSavedValuesReadable) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions; the read-only access test covers writes";
    { SqlitePrefStore(file).SetInt("LEVEL", 6); }
    // Mode 0500 lets the owner list and enter the folder but not create files in it, such as the
    // side files SQLite uses for writing.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0500));

    LogCapture cap;
    Log::SetEchoEnabled(false);
    SqlitePrefStore store(file);
    EXPECT_EQ(store.GetInt("LEVEL"), 6) << "saved values stay readable";
    store.SetInt("LEVEL", 7);
    store.SetInt("COINSEARNED", 1);
    Log::SetEchoEnabled(true);

    EXPECT_EQ(Errors(cap).size(), 1u);
    EXPECT_EQ(store.GetInt("LEVEL"), 7);
    // Write permission has to come back before the folder can be cleaned up, and before the last
    // store opens normally.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(SqlitePrefStore(file).GetInt("LEVEL"), 6);
}

TEST_F(SqlitePrefStoreTest, UnopenableFileFallsBackToMemory) {
    // The parent folder does not exist, so SQLite cannot create the file.
    std::filesystem::path missing = folder / "no-such-folder" / SqlitePrefStore::FileName;
    LogCapture cap;
    Log::SetEchoEnabled(false);
    SqlitePrefStore store(missing);
    Log::SetEchoEnabled(true);
    EXPECT_FALSE(store.IsPersistent());
    std::vector<std::string> errors = Errors(cap);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(missing.string()), std::string::npos) << errors[0];
    store.SetInt("LEVEL", 2);
    EXPECT_EQ(store.GetInt("LEVEL"), 2);
    // Still the one error from opening: later writes to the memory fallback add no more.
    EXPECT_EQ(Errors(cap).size(), 1u);
}

TEST(OpenPrefStore, UsesPrefsDbInTheDataFolder) {
    TempFolder folder;
    // The returned store is not kept past this statement, so the value read below has to come from
    // the file.
    OpenPrefStore(folder.Path())->SetInt("LEVEL", 2);
    EXPECT_TRUE(std::filesystem::exists(folder / "prefs.db"));
    EXPECT_EQ(SqlitePrefStore(folder / "prefs.db").GetInt("LEVEL"), 2);
}

}  // namespace
