#include "persistence/NrbfWriter.hpp"
#include "persistence/ProfileFiles.hpp"
#include "PersistenceTestSupport.hpp"

#include <algorithm>
#include <set>
#include <sys/stat.h>

using namespace lb;
using namespace lb::testing;

namespace {

constexpr const char* kMenuPattern = "^[0-9a-zA-ZñÑáéíóúÁÉÍÓÚ]{3,10}$";

struct PersistenceFiles : ::testing::Test {
    TempDir tmp;
    ProfileFiles files{tmp.str()};

    void Touch(const std::string& name, const Bytes& content = {}) { WriteBytes(tmp.path() / name, content); }
    // The names in the order the directory lists them, kept only when wanted.
    std::vector<std::string> InListingOrder(const std::set<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
            std::string stem = e.path().filename().string();
            stem.resize(stem.size() >= 4 ? stem.size() - 4 : 0);
            if (wanted.count(stem)) out.push_back(stem);
        }
        return out;
    }
};

TEST_F(PersistenceFiles, ListingKeepsOnlyMenuNamesInDirectoryOrder) {
    const struct {
        std::string file;
        bool listed;
    } cases[] = {
        {"Ana.dat", true},
        {"Ñandú10.dat", true},
        {"Josééééééé.dat", true},   // 10 characters in 19 bytes
        {"Joséééééééé.dat", false}, // 11 characters
        {"ab.dat", false},          // too short
        {"Ana Maria.dat", false},   // a space
        {"ABCDEFGHIJK.dat", false}, // 11 characters
        {"notes.txt", false},       // not a profile file
        {"Pepe.dat.bak", false},
        {"Pepe.DAT", false},
        {"Ana\n.dat", false}, // "$" would match before the newline
    };
    std::set<std::string> wanted;
    for (const auto& c : cases) {
        Touch(c.file);
        if (c.listed) wanted.insert(c.file.substr(0, c.file.size() - 4));
    }
    std::filesystem::create_directory(tmp.path() / "Carpeta.dat");
    std::filesystem::create_symlink(tmp.path() / "Ana.dat", tmp.path() / "Enlace.dat");
    wanted.insert("Enlace"); // a link to a file is a file
    std::filesystem::create_symlink(tmp.path() / "Carpeta.dat", tmp.path() / "EnlaceDir.dat");

    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(files.ListNames(3, 10, kMenuPattern, names));
    EXPECT_EQ(names, InListingOrder(wanted));
}

TEST_F(PersistenceFiles, ListingLengthsAndPatternApplyTogether) {
    for (const char* f : {"abc.dat", "abcd.dat", "abcde.dat", "12345.dat"}) Touch(f);
    std::vector<std::string> names;
    ASSERT_TRUE(files.ListNames(4, 4, "^[a-z]+$", names));
    EXPECT_EQ(names, std::vector<std::string>{"abcd"});
    ASSERT_TRUE(files.ListNames(0, 100, "^\\d+$", names));
    EXPECT_EQ(names, std::vector<std::string>{"12345"});
    // A pattern that does not compile is reported, not taken for "no players".
    names = {"stale"};
    EXPECT_FALSE(files.ListNames(3, 10, "([a-z", names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(ProfileFiles(tmp.str() + "/missing").ListNames(3, 10, kMenuPattern, names));
}

TEST_F(PersistenceFiles, OnlySmallRegularFilesAreLoaded) {
    const Bytes ana = Fixture("Ana.dat");
    Touch("Ana.dat", ana);
    ASSERT_TRUE(files.Load("Ana"));

    // A FIFO would block a plain open for reading until a writer came (this test would hang).
    ASSERT_EQ(mkfifo((tmp.path() / "Tubo.dat").c_str(), 0644), 0);
    EXPECT_FALSE(files.Load("Tubo"));
    std::filesystem::create_directory(tmp.path() / "Carpeta.dat");
    EXPECT_FALSE(files.Load("Carpeta"));

    // A valid profile padded past the size cap (trailing bytes would otherwise be fine).
    Bytes big = ana;
    big.resize(ProfileFiles::kMaxFileBytes + 1);
    Touch("Grande.dat", big);
    EXPECT_FALSE(files.Load("Grande"));
    big.resize(ProfileFiles::kMaxFileBytes);
    Touch("Grande.dat", big);
    EXPECT_TRUE(files.Load("Grande"));
}

TEST_F(PersistenceFiles, SaveFailureIsReportedWithItsCause) {
    const ProfileFiles nowhere(tmp.str() + "/no-such-dir");
    const ProfileFileResult r = nowhere.Save({"Ana", 1, 0, 0, 0, {}});
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("no-such-dir/Ana.dat"), std::string::npos) << r.error;

    // Deleting something that is not a file is an error that reaches the caller.
    std::filesystem::create_directory(tmp.path() / "Carpeta.dat");
    const ProfileFileResult d = files.Remove("Carpeta");
    EXPECT_FALSE(d);
    EXPECT_FALSE(d.error.empty());
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "Carpeta.dat"));
}

} // namespace
