/*
 * Checks how the data folder is chosen and then made on disk. Resolve only picks a path, Create
 * makes a given path, and Prepare does both, so the precedence cases can use made-up absolute
 * paths while the disk tests work inside a TempFolder. Sources are handed in through a fake
 * environment lookup, which keeps the results independent of the machine. The last test uses the
 * real process environment and has to put it back.
 */
#include "engine/files/DataFolder.h"

#include "tests/engine/files/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

// The returned lookup owns its copy of the map, so it may outlive the argument. A missing name
// gives nullopt but a name set to an empty string gives that empty string, which lets a case tell
// "unset" from "set to nothing".
DataFolder::Environment FakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

struct PrecedenceCase {
    const char* name;
    std::optional<std::filesystem::path> overrideFolder;
    std::map<std::string, std::string> env;
    std::filesystem::path expected;
    // gtest prints a failing parameter through this operator, so the report shows the case name
    // instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const PrecedenceCase& c) { return out << c.name; }
};

class DataFolderPrecedence : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(DataFolderPrecedence, PicksTheFirstSourceThatIsSet) {
    const PrecedenceCase& c = GetParam();
    DataFolderResult result = DataFolder::Resolve(c.overrideFolder, FakeEnvironment(c.env));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.folder, c.expected);
}

// With all three variables set at once, the path that comes back shows which source won.
const std::map<std::string, std::string> allSet{
    {"CRUDEHAUL_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

// The first variable is used as it stands, while the XDG folder gets "crudehaul" appended and HOME
// gets ".local/share/crudehaul". Empty values and a relative XDG path fall through to the next
// source.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderPrecedence,
    ::testing::Values(
        PrecedenceCase{"OverrideBeatsAll", "/cli/dir", allSet, "/cli/dir"},
        PrecedenceCase{"EnvBeatsXdg", std::nullopt, allSet, "/env/dir"},
        PrecedenceCase{"EmptyOverrideIsUnset", std::filesystem::path(), allSet, "/env/dir"},
        PrecedenceCase{"XdgBeatsHome", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/crudehaul"},
        PrecedenceCase{"EmptyEnvIsUnset", std::nullopt,
                       {{"CRUDEHAUL_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/crudehaul"},
        PrecedenceCase{"RelativeXdgIsIgnored", std::nullopt,
                       {{"XDG_DATA_HOME", "rel/xdg"}, {"HOME", "/home/p"}}, "/home/p/.local/share/crudehaul"},
        PrecedenceCase{"HomeLast", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/crudehaul"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DataFolder, NoSourceIsAnErrorNotACrash) {
    DataFolderResult result = DataFolder::Resolve(std::nullopt, FakeEnvironment({}));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("HOME"), std::string::npos) << result.error;
}

TEST(DataFolder, CreatesMissingFolderWithParents) {
    TempFolder temp;
    std::filesystem::path target = temp / "xdg" / "deeper";
    DataFolderResult result = DataFolder::Prepare(std::nullopt, FakeEnvironment({{"XDG_DATA_HOME", target.string()}}));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.folder, target / "crudehaul");
    EXPECT_TRUE(std::filesystem::is_directory(result.folder));
    // An existing folder is fine too.
    EXPECT_TRUE(DataFolder::Create(result.folder).ok());
}

TEST(DataFolder, FailureNamesThePath) {
    TempFolder temp;
    std::filesystem::path blocker = temp / "file";
    std::ofstream(blocker) << "x";
    // The first target exists but is a regular file, and the second would need that file to be a
    // parent folder, so neither can become a directory.
    for (const auto& target : {blocker, blocker / "sub"}) {
        DataFolderResult result = DataFolder::Create(target);
        EXPECT_FALSE(result.ok()) << target;
        EXPECT_NE(result.error.find(target.string()), std::string::npos) << result.error;
    }
}

TEST(DataFolder, ReadsTheProcessEnvironment) {
    TempFolder temp;
    const char* saved = std::getenv("CRUDEHAUL_DATA_DIR");
    // The text is copied because a later setenv may invalidate the pointer that getenv returned.
    std::string savedValue = saved ? saved : "";
    setenv("CRUDEHAUL_DATA_DIR", (temp / "env").c_str(), 1);
    DataFolderResult result = DataFolder::Prepare(std::nullopt);
    // The variable is restored before the assertions, since a failing ASSERT_TRUE leaves the test
    // at once and would leak the temporary value into later tests.
    if (saved) setenv("CRUDEHAUL_DATA_DIR", savedValue.c_str(), 1);
    else unsetenv("CRUDEHAUL_DATA_DIR");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.folder, temp / "env");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "env"));
}

}  // namespace
