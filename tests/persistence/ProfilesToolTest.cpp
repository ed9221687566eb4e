// Runs the built lastbar-profiles tool, which sits next to the test program.
#include "PersistenceTestSupport.hpp"
#include "persistence/NrbfWriter.hpp"

#include <fstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lb::testing;

namespace {

// A status of -1 means the tool did not exit normally, so it cannot match an expected exit code.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

std::string ReadText(const std::filesystem::path& p) {
    const Bytes b = ReadBytes(p);
    return std::string(b.begin(), b.end());
}

struct PersistenceTool : ::testing::Test {
    TempDir tmp;
    // Resolving the running executable's link finds the tool whatever the current directory is.
    std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lastbar-profiles";

    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(tool)) << tool << " was not built"; }

    // No shell between us and the tool, so names pass through exactly.
    ToolRun Tool(const std::vector<std::string>& args) const {
        // Output goes to files instead of pipes, so the parent can wait for the exit first and
        // read afterwards without the child blocking on a full pipe.
        const std::string outPath = (tmp.path() / "stdout").string(), errPath = (tmp.path() / "stderr").string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            // execv takes pointers to non-const char but does not modify the strings. The first
            // entry is the program itself, and the list must end in a null pointer.
            std::vector<char*> argv{const_cast<char*>(tool.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(tool.c_str(), argv.data());
            // Reached only if execv fails. _exit ends the child without running the test program's
            // exit handlers or flushing its copied buffers, and 127 differs from the 0, 1 and 2
            // the tests expect.
            _exit(127);
        }
        ToolRun r;
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadText(outPath);
        r.err = ReadText(errPath);
        // The captures share the directory with the profiles under test, so they are removed
        // before a test inspects what the tool left there.
        std::filesystem::remove(outPath);
        std::filesystem::remove(errPath);
        return r;
    }
};

TEST_F(PersistenceTool, ShowPrintsEachInteropFileAsExpected) {
    for (const auto& row : ExpectedRows()) {
        const ToolRun r = Tool({"show", (FixtureDir() / row.file).string()});
        EXPECT_EQ(r.out, row.shown + "\n") << row.file;
        // An unreadable file is still reported on standard output, and the exit status of 1 marks
        // the failure.
        EXPECT_EQ(r.status, row.shown == "unreadable" ? 1 : 0) << row.file;
    }
    EXPECT_EQ(Tool({"show", (tmp.path() / "missing.dat").string()}).out, "unreadable\n");
}

TEST_F(PersistenceTool, WriteSavesExactlyAsTheGameAndListOffersMenuNames) {
    const ToolRun a = Tool({"write", tmp.str(), "Ana", "1", "0", "0", "0"});
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(ReadBytes(tmp.path() / "Ana.dat"), Fixture("Ana.dat"));
    const ToolRun n = Tool({"write", tmp.str(), "Ñandú10", "7", "123", "45", "6", "0,2,5"});
    EXPECT_EQ(n.status, 0) << n.err;
    EXPECT_EQ(ReadBytes(tmp.path() / "Ñandú10.dat"), Fixture("Ñandú10.dat"));
    EXPECT_EQ(Tool({"show", (tmp.path() / "Ñandú10.dat").string()}).out, "Ñandú10|7|123|45|6|0,2,5\n");

    const ToolRun l = Tool({"list", tmp.str()});
    EXPECT_EQ(l.status, 0);
    // Directory order is not fixed, so both orders are accepted.
    EXPECT_TRUE(l.out == "Ana\nÑandú10\n" || l.out == "Ñandú10\nAna\n") << l.out;
}

// Two kinds of failure are kept apart: status 1 for a well-formed command that is refused or
// fails, and status 2 with a usage text for arguments that do not parse.
TEST_F(PersistenceTool, RefusedNamesAndBadUsage) {
    const ToolRun unsafe = Tool({"write", tmp.str(), "../Fuera", "1", "0", "0", "0"});
    EXPECT_EQ(unsafe.status, 1);
    EXPECT_FALSE(unsafe.err.empty());
    // From inside the scratch directory, "../Fuera" would land beside it, so the parent is where a
    // stray file would show up.
    EXPECT_FALSE(std::filesystem::exists(tmp.path().parent_path() / "Fuera.dat"));
    EXPECT_EQ(Tool({"write", (tmp.path() / "none").string(), "Ana", "1", "0", "0", "0"}).status, 1);

    // What the game refuses, the tool refuses too, and it never leaves a file that does not
    // read back.
    std::string many;
    // 5000 entries at 4 bytes each add 20,000 bytes to the profile. The name and numbers in that
    // row are valid, so the list alone causes the refusal.
    for (int i = 0; i < 5000; ++i)
        many += (i ? "," : "") + std::to_string(i);
    const struct {
        std::vector<std::string> args;
        const char* expect;
    } refused[] = {
        {{"write", tmp.str(), "", "1", "0", "0", "0"}, "is not a player name"},
        {{"write", tmp.str(), "José Ñ", "1", "0", "0", "0"}, "is not a player name"},
        {{"write", tmp.str(), "Ana Maria", "1", "0", "0", "0", ""}, "is not a player name"},
        {{"write", tmp.str(), "Al", "1", "0", "0", "0"}, "is not a player name"},
        {{"write", tmp.str(), "Ana", "1", "0", "0", "0", many}, "would not read back"},
    };
    for (const auto& c : refused) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.status, 1) << c.args[2];
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.args[2] << ": " << r.err;
    }
    // Nothing before this point should have left a file here, so any entry at all is a failure.
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path()))
        ADD_FAILURE() << "written anyway: " << entry.path();

    // A name holding the separator or a line break would make `show`'s line ambiguous.
    for (const char* name : {"Ana|9|9", "Ana\nBea"}) {
        // The file is built with the writer directly to get such names onto disk without the
        // tool's own name check. Printed as is, "Ana|9|9" at level 1 would start "Ana|9|9|1|", and
        // a reader would take the level for 9.
        lb::ProfileRecord p;
        p.name = name;
        p.level = 1;
        const auto bytes = lb::NrbfWriter::WriteProfile(p);
        const auto file = tmp.path() / "odd.dat";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        const ToolRun r = Tool({"show", file.string()});
        EXPECT_EQ(r.out, "unreadable\n") << name;
        EXPECT_EQ(r.status, 1) << name;
        std::filesystem::remove(file);
    }
    // Covers wrong argument counts, an unknown command, and numbers that are empty, have trailing
    // characters or exceed 32 bits, as 99999999999 does. An empty element inside the item list is
    // also bad usage.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"show"},
        {"show", "a", "b"},
        {"write", tmp.str(), "Ana", "1", "0", "0"},
        {"write", tmp.str(), "Ana", "uno", "0", "0", "0"},
        {"write", tmp.str(), "Ana", "1x", "0", "0", "0"},
        {"write", tmp.str(), "Ana", "", "0", "0", "0"},
        {"write", tmp.str(), "Ana", "1", "0", "0", "99999999999"},
        {"write", tmp.str(), "Ana", "1", "0", "0", "0", "1,,2"},
        {"write", tmp.str(), "Ana", "1", "0", "0", "0", "1,2", "extra"},
        {"list"},
        {"borrar", tmp.str()},
    };
    for (const auto& args : bad) {
        const ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
    // Several rows name a valid directory and player, so a write made before all arguments were
    // checked would show here.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "Ana.dat")) << "bad usage writes nothing";
    const ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("write DIR NAME LEVEL SCORE ITEMS ENEMIES [a,b,c]"), std::string::npos);
}

} // namespace
