/*
 * Sends each log line to the capture list, the held list or stderr, in that order of precedence,
 * and also to the log file when one is open. Quiet mode silences stderr alone.
 */
#include "platform/Log.hpp"

#include <cstdio>

namespace lb {
namespace {
std::FILE* g_file = nullptr;
bool g_quiet = false;
bool g_capturing = false;
std::vector<std::string> g_captured;
bool g_holding = false;
std::vector<std::string> g_held;
} // namespace

void Log::Line(std::string_view line) {
    if (g_capturing) {
        g_captured.emplace_back(line);
    } else if (g_holding) {
        g_held.emplace_back(line);
    } else if (!g_quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (g_file) {
        std::fwrite(line.data(), 1, line.size(), g_file);
        std::fputc('\n', g_file);
        // Flushed after each line, so what was logged before a crash has already left the process.
        std::fflush(g_file);
    }
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    // Appends, so earlier contents stay. If opening fails, g_file is null and Line skips the file.
    g_file = std::fopen(path.c_str(), "a");
}

void Log::CloseFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

void Log::StartCapture() {
    g_captured.clear();
    g_capturing = true;
}

std::vector<std::string> Log::StopCapture() {
    g_capturing = false;
    std::vector<std::string> out;
    out.swap(g_captured);
    return out;
}

const std::vector<std::string>& Log::Captured() { return g_captured; }

// Ending the hold prints nothing: held lines wait until TakeHeld hands them over.
void Log::SetHeld(bool held) { g_holding = held; }

std::vector<std::string> Log::TakeHeld() {
    std::vector<std::string> out;
    out.swap(g_held);
    return out;
}

} // namespace lb
