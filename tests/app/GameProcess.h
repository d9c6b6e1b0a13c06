#pragma once
// A test that runs the crudehaul executable, each test in a temporary folder of
// its own (kept when the test fails, for a look at what the game wrote).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#ifdef CRUDEHAUL_EXE
inline const char* const kExe = CRUDEHAUL_EXE;
#else
inline const char* const kExe = "";
#endif

class GameProcessTest : public ::testing::Test {
protected:
    explicit GameProcessTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        if (!*kExe || !std::filesystem::exists(kExe)) GTEST_SKIP() << "the crudehaul executable is not built";
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure() && !dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;

private:
    std::string prefix_;
};
