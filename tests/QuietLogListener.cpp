// A passing run prints only the test runner's summary: the log lines each test provokes are
// held while it runs, and shown on stderr only when the test fails, where they help.
// Tests that check their diagnostics capture them themselves (Log::StartCapture).
#include "platform/Log.hpp"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

class QuietLogListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        lb::Log::TakeHeld();
        lb::Log::SetHeld(true);
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        lb::Log::SetHeld(false);
        const std::vector<std::string> lines = lb::Log::TakeHeld();
        if (!info.result()->Failed()) return;
        for (const std::string& line : lines)
            std::fprintf(stderr, "  log: %s\n", line.c_str());
    }
};

// Installed before main runs; the runner owns the listener from then on.
const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuietLogListener);
    return true;
}();

} // namespace
