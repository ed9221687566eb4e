/*
 * Checks profile serialisation in two ways: output is compared byte for byte with fixture files,
 * and it is read back through NrbfReader and compared with the records that went in. The byte
 * checks pin the format the runtime's files use, and the round trips cover name lengths, item
 * counts and null patterns that the fixture comparisons here do not reach. Several tests build on
 * the 314-byte size of the Ana file.
 */
#include "persistence/NrbfReader.hpp"
#include "persistence/NrbfWriter.hpp"
#include "persistence/Utf8.hpp"
#include "PersistenceTestSupport.hpp"

using namespace lb;
using namespace lb::testing;

namespace {

TEST(PersistenceWriter, NewProfileIsTheRuntimesAnaFileByteForByte) {
    const Bytes written = NrbfWriter::WriteProfile({"Ana", 1, 0, 0, 0, {}});
    EXPECT_EQ(written.size(), 314u);
    EXPECT_EQ(written, Fixture("Ana.dat"));
}

TEST(PersistenceWriter, NameLengthIsInBytesNotCharacters) {
    const ProfileRecord p{"Ñandú10", 7, 123, 45, 6, {0, 2, 5}};
    EXPECT_EQ(utf8::CodePointCount(p.name), 7u);
    EXPECT_EQ(p.name.size(), 9u);
    const Bytes written = NrbfWriter::WriteProfile(p);
    // Relative to Ana's 314 bytes, the name takes 9 bytes instead of 3 and each of the three
    // completed items adds 4, giving 332.
    EXPECT_EQ(written.size(), 314u + 6 + 3 * 4);
    EXPECT_EQ(written[278], 9) << "the length prefix counts UTF-8 bytes";
    EXPECT_EQ(written, Fixture("Ñandú10.dat"));
}

TEST(PersistenceWriter, SizeGrowsByNameBytesAndItemEntries) {
    const struct {
        std::string name;
        std::size_t items;
        std::size_t size;
    } cases[] = {
        {"Ana", 0, 314},
        {"Ana", 5, 334},
        {"Anabel", 1, 321},
        {std::string(127, 'x'), 0, 438},
        {std::string(128, 'x'), 0, 440}, // the length prefix takes a second byte
    };
    for (const auto& c : cases) {
        // Anabel has 3 more name bytes than Ana and one 4-byte item, so 314 + 3 + 4 = 321. At 128
        // name bytes the growth is 125 plus one extra prefix byte, hence 440.
        const ProfileRecord p{c.name, 3, 4, 5, 6, std::vector<std::int32_t>(c.items, 2)};
        const Bytes written = NrbfWriter::WriteProfile(p);
        EXPECT_EQ(written.size(), c.size) << c.name.size() << " name bytes, " << c.items << " items";
        EXPECT_EQ(NrbfReader::ReadProfile(written), p);
    }
}

TEST(PersistenceWriter, ArrayFormIsTheRuntimesArrayFile) {
    const Bytes file = Fixture("array.bin");
    const auto read = NrbfReader::ReadProfileArray(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(NrbfWriter::WriteProfileArray(read->entries), file);
}

TEST(PersistenceWriter, NullRunsFoldIntoOneRecordAndReadBack) {
    // header (17) + library (76) + array record (27): the first entry record starts at 120.
    constexpr std::size_t kFirstEntry = 120;
    // A run of 2 to 255 nulls keeps its count in the single byte after the record type. At 256 the
    // count no longer fits there, so the record type changes.
    const struct {
        std::size_t nulls;
        std::uint8_t record;
    } cases[] = {{1, 0x0A}, {2, 0x0D}, {255, 0x0D}, {256, 0x0E}, {1000, 0x0E}};
    for (const auto& c : cases) {
        std::vector<std::optional<ProfileRecord>> entries(c.nulls);
        // A real record after the run shows that the reader resumes at the right slot.
        entries.push_back(ProfileRecord{"Eva", 2, 0, 0, 0, {1}});
        const Bytes written = NrbfWriter::WriteProfileArray(entries);
        ASSERT_GT(written.size(), kFirstEntry + 5);
        EXPECT_EQ(written[kFirstEntry], c.record) << c.nulls << " nulls";
        if (c.record == 0x0D) {
            EXPECT_EQ(written[kFirstEntry + 1], c.nulls);
        }
        const auto read = NrbfReader::ReadProfileArray(written);
        ASSERT_TRUE(read) << c.nulls << " nulls";
        EXPECT_EQ(read->entries, entries);
    }
}

TEST(PersistenceWriter, MixedAndEmptyArraysReadBack) {
    const ProfileRecord a{"Ana", 1, 0, 0, 0, {}}, b{"Óscar", 3, 40, 7, 2, {1, 2}};
    const std::vector<std::vector<std::optional<ProfileRecord>>> cases = {
        {},
        {a},
        {std::nullopt, a, std::nullopt, std::nullopt, b, std::nullopt},
        {a, a, b},
    };
    for (const auto& entries : cases) {
        const auto read = NrbfReader::ReadProfileArray(NrbfWriter::WriteProfileArray(entries));
        ASSERT_TRUE(read) << entries.size() << " entries";
        // An empty array must come back as an array with no entries, distinct from a null array.
        EXPECT_FALSE(read->isNull);
        EXPECT_EQ(read->entries, entries);
    }
}

} // namespace
