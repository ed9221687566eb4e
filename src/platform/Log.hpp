#pragma once
// The platform log: plain lines to stderr and, once a data directory is known, to a log
// file there. Tests capture lines to check the game's diagnostics.
#include <string>
#include <string_view>
#include <vector>

namespace lb {

class Log {
public:
    static void Line(std::string_view line);
    // Opens (appending) the log file; lines before this call go to stderr only.
    static void OpenFile(const std::string& path);
    static void CloseFile();
    static void SetQuiet(bool quiet); // keep stderr clean (headless runs that print --state)
    // Test support: every line logged from now on is kept in memory instead of going to
    // stderr (the log file still gets it), for the test to check.
    static void StartCapture();
    static std::vector<std::string> StopCapture();
    static const std::vector<std::string>& Captured();
    // Test-harness support: while held, lines no test captures are kept aside instead of
    // going to stderr, so a passing run prints only its summary; TakeHeld hands them over
    // (the harness prints them for a failed test).
    static void SetHeld(bool held);
    static std::vector<std::string> TakeHeld();
};

} // namespace lb
