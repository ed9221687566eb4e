#pragma once
// The whole program behind main(): parses the command line, sets up the engine, the
// presentation and the content, runs the frame loop and reports. Tests call it in-process.
// Exit status: 0 after a normal run, 2 for bad arguments or unreadable content (with one
// line on `err`), 1 when the game itself failed.
#include <iosfwd>
#include <string>
#include <vector>

namespace lb {

int RunGame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunGame(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace lb
