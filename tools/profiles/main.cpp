// lastbar-profiles: inspect, write and list player profile files without starting the game.
//   show FILE                                    Name|Level|Score|Items|Enemies|a,b,c  (exit 0)
//                                                or "unreadable"                       (exit 1)
//   write DIR NAME LEVEL SCORE ITEMS ENEMIES [a,b,c]   DIR/NAME.dat exactly as the game saves it
//   list DIR                                     the player names the menus would offer
// Bad usage prints the usage and exits 2.
#include "app/CommandLine.hpp"
#include "persistence/NrbfReader.hpp"
#include "persistence/NrbfWriter.hpp"
#include "persistence/ProfileFiles.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using lb::ProfileFiles;
using lb::ProfileRecord;

// The filter the new-game and continue menus use.
constexpr int kMinNameChars = 3;
constexpr int kMaxNameChars = 10;
constexpr const char* kNamePattern = "^[0-9a-zA-ZñÑáéíóúÁÉÍÓÚ]{3,10}$";

constexpr const char* kUsage = "usage:\n"
                               "  lastbar-profiles show FILE\n"
                               "  lastbar-profiles write DIR NAME LEVEL SCORE ITEMS ENEMIES [a,b,c]\n"
                               "  lastbar-profiles list DIR\n"
                               "  lastbar-profiles --help\n";

int BadUsage() {
    std::cerr << kUsage;
    return 2;
}

bool ParseInt32(std::string_view s, std::int32_t& v) {
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    return ec == std::errc() && p == end && !s.empty();
}

// "0,2,5"; an empty text is an empty list.
bool ParseList(std::string_view s, std::vector<std::int32_t>& out) {
    out.clear();
    if (s.empty()) return true;
    for (;;) {
        const auto comma = s.find(',');
        std::int32_t v = 0;
        if (!ParseInt32(s.substr(0, comma), v)) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) return true;
        s.remove_prefix(comma + 1);
    }
}

std::string Join(const std::vector<std::int32_t>& values) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(values[i]);
    }
    return s;
}

int Show(const std::string& file) {
    const auto bytes = ProfileFiles::ReadSmallFile(file);
    const auto p = bytes ? lb::NrbfReader::ReadProfile(*bytes) : std::nullopt;
    if (!p) {
        std::cout << "unreadable\n";
        return 1;
    }
    // The fields are separated by '|' on one line: a name holding either would make the
    // line mean something else.
    if (p->name.find_first_of("|\n\r") != std::string::npos) {
        std::cerr << "lastbar-profiles: " << file << ": the name holds '|' or a line break\n";
        std::cout << "unreadable\n";
        return 1;
    }
    std::cout << p->name << '|' << p->level << '|' << p->score << '|' << p->items << '|' << p->enemies << '|'
              << Join(p->itemsCompleted) << '\n';
    return 0;
}

int Write(const std::vector<std::string>& a) {
    ProfileRecord p;
    p.name = a[1];
    if (!ParseInt32(a[2], p.level) || !ParseInt32(a[3], p.score) || !ParseInt32(a[4], p.items) ||
        !ParseInt32(a[5], p.enemies) || (a.size() == 7 && !ParseList(a[6], p.itemsCompleted)))
        return BadUsage();
    // The game's own rule: a file the menus would not offer is not one to make.
    if (!lb::CommandLine::ValidPlayerName(p.name)) {
        std::cerr << "lastbar-profiles: \"" << p.name << "\" is not a player name the game accepts (3 to "
                  << kMaxNameChars << " letters or digits)\n";
        return 1;
    }
    // Never leave a file the game (or `show`) cannot read back.
    if (lb::NrbfReader::ReadProfile(lb::NrbfWriter::WriteProfile(p)) != p) {
        std::cerr << "lastbar-profiles: the profile would not read back (at most "
                  << lb::NrbfReader::kMaxArrayLength << " completed items)\n";
        return 1;
    }
    const lb::ProfileFileResult r = ProfileFiles(a[0]).Save(p);
    if (!r) {
        std::cerr << "lastbar-profiles: " << r.error << '\n';
        return 1;
    }
    return 0;
}

int List(const std::string& dir) {
    std::vector<std::string> names;
    if (!ProfileFiles(dir).ListNames(kMinNameChars, kMaxNameChars, kNamePattern, names)) {
        std::cerr << "lastbar-profiles: " << dir << ": cannot be listed\n";
        return 1;
    }
    for (const auto& n : names) std::cout << n << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) return BadUsage();
    const std::string& cmd = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if ((cmd == "--help" || cmd == "-h") && rest.empty()) {
        std::cout << kUsage;
        return 0;
    }
    if (cmd == "show" && rest.size() == 1) return Show(rest[0]);
    if (cmd == "write" && (rest.size() == 6 || rest.size() == 7)) return Write(rest);
    if (cmd == "list" && rest.size() == 1) return List(rest[0]);
    return BadUsage();
}
