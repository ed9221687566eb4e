#pragma once
// The whole program behind main(): parses the command line, sets up the engine, the
// presentation and the content, runs the frame loop and reports. Tests call it in-process.
// Exit status: 0 after a normal run, 2 for bad arguments or unreadable content (with one
// line on `err`), 1 when the game itself failed.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace lb {

class Engine;

// Called once before every frame of the loop, after the replay (if any) has queued that
// frame's events: a tool that drives a run (the level solver) reads the scene there and
// queues its own input, exactly where a replay would.
using FrameHook = std::function<void(Engine&, std::uint64_t frame)>;

int RunGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            const FrameHook& beforeFrame);
int RunGame(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace lb
