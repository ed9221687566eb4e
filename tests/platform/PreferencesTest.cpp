/*
 * Checks that preferences persist through their JSON file and survive damaged or interrupted
 * writes. Each test works in a temporary directory that the fixture creates and removes.
 * Persistence is proved by opening a second Preferences on the same path or by reading the raw
 * bytes, not by asking the object that wrote them.
 */
#include "platform/AtomicFile.hpp"
#include "platform/Log.hpp"
#include "platform/Preferences.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lb;
namespace fs = std::filesystem;

namespace {

struct PreferencesTest : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("lastbar-prefs-" + std::to_string(::getpid()));
    std::string file = (dir / "preferences.json").string();
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The switch outlives a single test, so it is turned off here even if a test stopped
        // before doing so itself.
        SetAtomicWriteCrashBeforeRename(false);
        fs::remove_all(dir);
    }
    static std::string Read(const std::string& f) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(PreferencesTest, ValuesSurviveReopeningAndDefaultsFillTheGaps) {
    {
        Preferences p(file);
        EXPECT_EQ(p.GetInt("IsFirstTime", 7), 7);
        p.SetInt("IsFirstTime", 1);
        p.SetString("Nombre partida", "12345");
    }
    Preferences p(file);
    EXPECT_EQ(p.GetInt("IsFirstTime"), 1);
    EXPECT_EQ(p.GetString("Nombre partida"), "12345");
    EXPECT_TRUE(p.HasKey("IsFirstTime"));
    p.DeleteKey("IsFirstTime");
    // A new object reads the file, so this shows that the deletion was written without a separate
    // save call.
    EXPECT_FALSE(Preferences(file).HasKey("IsFirstTime"));
}

TEST_F(PreferencesTest, CorruptFileGivesDefaultsAndALogLine) {
    // In turn: JSON cut short, valid JSON whose root is not an object, bytes that are not JSON,
    // and an empty file.
    for (const char* bad : {"{\"IsFirstTime\": ", "[1,2]", "\x01\x02garbage", ""}) {
        SCOPED_TRACE(bad);
        std::ofstream(file, std::ios::binary) << bad;
        Log::StartCapture();
        Preferences p(file);
        const auto lines = Log::StopCapture();
        EXPECT_EQ(p.GetInt("IsFirstTime", 0), 0);
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST_F(PreferencesTest, AnInterruptedWriteLeavesTheOldFileWhole) {
    Preferences p(file);
    p.SetString("Nombre partida", "100");
    const std::string before = Read(file);
    SetAtomicWriteCrashBeforeRename(true);
    Log::StartCapture();
    p.SetString("Nombre partida", "200");
    Log::StopCapture();
    SetAtomicWriteCrashBeforeRename(false);
    EXPECT_EQ(Read(file), before);
    EXPECT_EQ(Preferences(file).GetString("Nombre partida"), "100");
}

TEST_F(PreferencesTest, AtomicWriteReportsAnUnwritableDirectory) {
    std::string error;
    // The parent directory does not exist and is not created by the write; the error names the
    // file.
    EXPECT_FALSE(WriteFileAtomically((dir / "missing" / "x.dat").string(), "a", 1, error));
    EXPECT_NE(error.find("x.dat"), std::string::npos);
    EXPECT_TRUE(WriteFileAtomically((dir / "x.dat").string(), "abc", 3, error)) << error;
    EXPECT_EQ(Read((dir / "x.dat").string()), "abc");
}

} // namespace
