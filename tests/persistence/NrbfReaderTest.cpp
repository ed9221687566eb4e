/*
 * Checks NrbfReader against hand-made binary streams of .NET's serialised object format and
 * against stored fixture files. ProfileStream, ArrayStream and ProfileRecordBytes write streams
 * record by record, so a test can bend one detail, then hand the bytes to ReadProfile or
 * ReadProfileArray and look at the result. A refused stream gives an empty optional; a null array
 * root is a result of its own, with isNull set. Objects are tied together by ids, so an id changed
 * in one place must be changed in its partners too.
 */
#include "persistence/NrbfReader.hpp"
#include "persistence/NrbfWriter.hpp"
#include "PersistenceTestSupport.hpp"

#include <functional>

using namespace lb;
using namespace lb::testing;

namespace {

// Order and spelling both count: the reader is expected to refuse a renamed or swapped member.
// These are the names C# gives to the hidden fields of auto-properties.
const std::vector<std::string> kMembers = {"<Name>k__BackingField",  "<Level>k__BackingField",
                                           "<Score>k__BackingField", "<Items>k__BackingField",
                                           "<Enemies>k__BackingField", "<ItemsCompleted>k__BackingField"};

// A one-profile stream with every part adjustable. Left as it is, it is the Ana file.
struct ProfileStream {
    // How a member's value is written: in place, as an id pointing to an object written later, or
    // as null. For the items array both reference forms write the array after the class. For the
    // name only ForwardReference writes the string; Reference writes the id alone.
    enum class Form { Inline, Reference, ForwardReference, Null };

    // The root is the profile itself, so rootId has to equal classId for the stream to be read.
    std::int32_t rootId = 1, major = 1;
    std::int32_t libraryId = 2;
    std::string libraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    bool libraryBeforeItems = false; // the library record again, late, under another id
    std::int32_t classId = 1, classLibrary = 2;
    std::string className = "Jugador";
    std::vector<std::string> members = kMembers;
    // One type byte per member: 1 for the string, 0 for the four numbers, 7 for the array. infos
    // has one byte fewer, because the string needs no extra detail; 8 there means Int32.
    Bytes types = {1, 0, 0, 0, 0, 7};
    Bytes infos = {8, 8, 8, 8, 8};
    Form nameForm = Form::Inline;
    std::int32_t nameId = 3;
    std::string name = "Ana";
    std::int32_t level = 1, score = 0, items = 0, enemies = 0;
    Form itemsForm = Form::Reference;
    // itemsRef is the id the class points to and itemsId the one the array is written under;
    // unequal values leave the reference dangling or aimed at another object.
    std::int32_t itemsRef = 4, itemsId = 4;
    std::uint8_t itemsType = 8;
    std::vector<std::int32_t> itemsCompleted;
    std::optional<std::int32_t> itemsLength;
    Bytes beforeEnd;
    bool end = true;
    Bytes trailing;

    Bytes Build() const {
        StreamBuilder s;
        s.Header(rootId, major).Library(libraryId, libraryName);
        s.Byte(0x05).Int32(classId).String(className).Int32(static_cast<std::int32_t>(members.size()));
        for (const auto& m : members) s.String(m);
        s.Raw(types).Raw(infos).Int32(classLibrary);
        switch (nameForm) {
        case Form::Inline: s.Byte(0x06).Int32(nameId).String(name); break;
        case Form::Null: s.Byte(0x0A); break;
        default: s.Byte(0x09).Int32(nameId); break;
        }
        s.Int32(level).Int32(score).Int32(items).Int32(enemies);
        switch (itemsForm) {
        case Form::Inline: ItemsArray(s); break;
        case Form::Null: s.Byte(0x0A); break;
        default: s.Byte(0x09).Int32(itemsRef); break;
        }
        if (nameForm == Form::ForwardReference) s.Byte(0x06).Int32(nameId).String(name);
        // An unused id, 42 by default, since registering id 2 twice is refused.
        if (libraryBeforeItems) s.Library(libraryId + 40, libraryName);
        if (itemsForm == Form::Reference || itemsForm == Form::ForwardReference) ItemsArray(s);
        s.Raw(beforeEnd);
        if (end) s.End();
        s.Raw(trailing);
        return s.bytes;
    }
    void ItemsArray(StreamBuilder& s) const {
        s.Byte(0x0F).Int32(itemsId).Int32(itemsLength.value_or(static_cast<std::int32_t>(itemsCompleted.size())));
        s.Byte(itemsType);
        for (std::int32_t v : itemsCompleted) s.Int32(v);
    }
};

TEST(PersistenceReader, BuilderDefaultIsTheRuntimesAnaFile) {
    // Guards the table below: every case differs from a real file in one thing only.
    EXPECT_EQ(ProfileStream{}.Build(), Fixture("Ana.dat"));
}

TEST(PersistenceReader, InteropFilesReadAsTheRuntimeJudgedThem) {
    const auto rows = ExpectedRows();
    ASSERT_EQ(rows.size(), 6u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const Bytes bytes = Fixture(row.file);
        EXPECT_EQ(bytes.size(), row.size);
        const auto p = NrbfReader::ReadProfile(bytes);
        EXPECT_EQ(p ? Shown(*p) : "unreadable", row.shown);
    }
}

TEST(PersistenceReader, ArrayFileHoldsTwoProfilesAndOnlyReadsAsAnArray) {
    const Bytes bytes = Fixture("array.bin");
    const auto a = NrbfReader::ReadProfileArray(bytes);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isNull);
    ASSERT_EQ(a->entries.size(), 2u);
    ASSERT_TRUE(a->entries[0] && a->entries[1]);
    EXPECT_EQ(Shown(*a->entries[0]), "Ana|1|0|0|0|");
    EXPECT_EQ(Shown(*a->entries[1]), "Ñandú10|7|123|45|6|0,2,5");
    // Each reader takes only its own root.
    EXPECT_FALSE(NrbfReader::ReadProfileArray(Fixture("Ana.dat")));
}

TEST(PersistenceReader, EveryPrefixOfAValidStreamIsRefused) {
    for (const char* file : {"Ana.dat", "Ñandú10.dat", "Ana-ids-7-9-11.dat", "array.bin"}) {
        const Bytes full = Fixture(file);
        const bool isArray = std::string_view(file) == "array.bin";
        const auto reads = [&](std::span<const std::uint8_t> b) {
            return isArray ? NrbfReader::ReadProfileArray(b).has_value() : NrbfReader::ReadProfile(b).has_value();
        };
        // The whole file has to read first, or refusing its prefixes would prove nothing. The
        // longest cut drops one byte: Ana.dat has 314, so n runs from 0 to 313.
        ASSERT_TRUE(reads(full)) << file;
        for (std::size_t n = 0; n < full.size(); ++n)
            EXPECT_FALSE(reads(std::span(full).first(n))) << file << " cut to " << n << " bytes";
    }
}

struct Variant {
    const char* what;
    std::function<void(ProfileStream&)> change;
    bool readable;
};

TEST(PersistenceReader, VariantsOfTheRecordAreAcceptedOrRefused) {
    using F = ProfileStream::Form;
    const std::vector<Variant> cases = {
        // What the runtime may write for the same record.
        {"other object ids", [](auto& s) { s.rootId = s.classId = 7; s.nameId = 9; s.itemsRef = s.itemsId = 11; }, true},
        {"other library id", [](auto& s) { s.libraryId = s.classLibrary = 30; }, true},
        {"another assembly version", [](auto& s) { s.libraryName = "Assembly-CSharp, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null"; }, true},
        {"bytes after the end record", [](auto& s) { s.trailing = {0xDE, 0xAD, 0x00, 0x0B}; }, true},
        {"name referred to before it is written", [](auto& s) { s.nameForm = F::ForwardReference; }, true},
        {"items array written inline", [](auto& s) { s.itemsForm = F::Inline; }, true},
        {"a library record between objects", [](auto& s) { s.libraryBeforeItems = true; }, true},
        // Another record.
        {"another class name", [](auto& s) { s.className = "Jugadora"; }, false},
        {"another member name", [](auto& s) { s.members[0] = "<Nombre>k__BackingField"; }, false},
        {"members in another order", [](auto& s) { std::swap(s.members[2], s.members[3]); }, false},
        {"a member fewer", [](auto& s) { s.members.pop_back(); s.types.pop_back(); s.infos.pop_back(); }, false},
        {"level typed as a string", [](auto& s) { s.types[1] = 1; }, false},
        {"score typed as Int64", [](auto& s) { s.infos[1] = 9; }, false},
        {"items array of Int64", [](auto& s) { s.itemsType = 9; s.itemsCompleted = {1, 2}; }, false},
        {"class from another assembly", [](auto& s) { s.libraryName = "OtherGame, Version=0.0.0.0"; }, false},
        {"class in an unknown library", [](auto& s) { s.classLibrary = 3; }, false},
        {"format version 2", [](auto& s) { s.major = 2; }, false},
        // Broken streams.
        {"no end record", [](auto& s) { s.end = false; }, false},
        {"object id registered twice", [](auto& s) { s.nameId = 1; }, false},
        {"array id taken by the name", [](auto& s) { s.itemsId = s.itemsRef = 3; }, false},
        {"the name's id registered again", [](auto& s) {
             s.beforeEnd = StreamBuilder().Byte(0x06).Int32(3).String("Ana").bytes; }, false},
        {"the array's id registered again", [](auto& s) {
             s.beforeEnd = StreamBuilder().Byte(0x0F).Int32(4).Int32(0).Byte(8).bytes; }, false},
        {"library id registered twice", [](auto& s) { s.beforeEnd = StreamBuilder().Library(2).bytes; }, false},
        {"reference to nothing", [](auto& s) { s.itemsRef = 5; }, false},
        {"items refer to the name", [](auto& s) { s.itemsRef = 3; s.itemsId = 5; }, false},
        {"root refers to the name", [](auto& s) { s.rootId = 3; }, false},
        {"null name", [](auto& s) { s.nameForm = F::Null; }, false},
        {"null items", [](auto& s) { s.itemsForm = F::Null; }, false},
        {"name not UTF-8", [](auto& s) { s.name = "An\xff"; }, false},
        {"items length beyond the data", [](auto& s) { s.itemsLength = 3; }, false},
        {"negative items length", [](auto& s) { s.itemsLength = -1; }, false},
        {"unknown record before the end", [](auto& s) { s.beforeEnd = {0x15}; }, false},
        {"a second profile", [](auto& s) {
             // A profile written by class id: object 20 borrows the class of object 1 and shares
             // name 3 and array 4. Its parts all resolve, so the refusal is for there being two
             // profiles.
             s.beforeEnd = StreamBuilder().Byte(0x01).Int32(20).Int32(1).Byte(0x09).Int32(3)
                               .Int32(0).Int32(0).Int32(0).Int32(0).Byte(0x09).Int32(4).bytes; }, false},
    };
    for (const auto& c : cases) {
        ProfileStream s;
        c.change(s);
        std::string why;
        const auto p = NrbfReader::ReadProfile(s.Build(), &why);
        EXPECT_EQ(p.has_value(), c.readable) << c.what << (why.empty() ? "" : ": " + why);
        if (p && c.readable) {
            EXPECT_EQ(p->name, s.name) << c.what;
        }
        if (!c.readable) {
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
}

TEST(PersistenceReader, StringLengthEncodingIsCheckedAndCapped) {
    const auto withNameBytes = [](const Bytes& lengthAndText) {
        // Keeps the first 278 of the 314 bytes, then writes the given length and text, and after
        // them the rest of the Ana record again: level 1, three zeros, reference to 4, empty array
        // 4, end. Only the name's encoding differs between calls.
        StreamBuilder s;
        s.Raw(ProfileStream{}.Build());
        s.bytes.resize(278); // up to the name's length prefix
        s.Raw(lengthAndText).Int32(1).Int32(0).Int32(0).Int32(0).Byte(0x09).Int32(4);
        s.Byte(0x0F).Int32(4).Int32(0).Byte(0x08).End();
        return NrbfReader::ReadProfile(s.bytes);
    };
    // 3 written in two 7-bit groups is still 3.
    const auto twoGroups = withNameBytes({0x83, 0x00, 'A', 'n', 'a'});
    // 0x83 is 3 with the bit that says more follows; 0x00 adds nothing and ends the number.
    ASSERT_TRUE(twoGroups);
    EXPECT_EQ(twoGroups->name, "Ana");
    // A fifth group above 7 would pass 2^31 (and its high bits would wrap to a length of 3
    // here); a sixth group does not exist.
    EXPECT_FALSE(withNameBytes({0x83, 0x80, 0x80, 0x80, 0x10, 'A', 'n', 'a'}));
    // Five bytes with the top bit set ask for a sixth. In the line above, 0x10 in the fifth group
    // is 16 times 2^28, which is 2^32 and vanishes in 32 bits.
    EXPECT_FALSE(withNameBytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}));
    // The data is there, but the length is past the cap.
    Bytes big = {0x81, 0x20}; // 4097
    // The prefix is 1 + 32 * 128 = 4097, and as many letters follow it.
    big.resize(big.size() + 4097, 'a');
    EXPECT_FALSE(withNameBytes(big));
    // A long name within the cap needs a two-byte prefix and still reads.
    ProfileRecord longName{std::string(300, 'n'), 1, 0, 0, 0, {}};
    EXPECT_EQ(NrbfReader::ReadProfile(NrbfWriter::WriteProfile(longName)), longName);
}

// An array of profiles: header, library, Jugador[] of `entries` records, then `after`.
Bytes ArrayStream(std::int32_t length, const Bytes& entries, const Bytes& after) {
    // The root is array 1, with one dimension and its class named from library 2. length is
    // written as given and not counted from entries, so a test can make the two disagree.
    StreamBuilder s;
    s.Header(1).Library(2);
    s.Byte(0x07).Int32(1).Byte(0).Int32(1).Int32(length).Byte(4).String("Jugador").Int32(2);
    s.Raw(entries).Raw(after).End();
    return s.bytes;
}

// Profile `id` with the full class record (or by class id) whose items array is `itemsId`.
Bytes ProfileRecordBytes(std::int32_t id, std::int32_t classId, std::int32_t nameId, std::string_view name,
                         std::int32_t itemsId) {
    // classId 0 writes the whole class, after which id also names that class for later records;
    // another value points back to such a record. The values are fixed at level 2, score 10, items
    // 3 and enemies 1. The items array is only referred to, so the caller must add array itemsId
    // to the stream.
    StreamBuilder s;
    if (classId == 0) {
        s.Byte(0x05).Int32(id).String("Jugador").Int32(6);
        for (const auto& m : kMembers) s.String(m);
        s.Raw({1, 0, 0, 0, 0, 7, 8, 8, 8, 8, 8}).Int32(2);
    } else {
        s.Byte(0x01).Int32(id).Int32(classId);
    }
    s.Byte(0x06).Int32(nameId).String(name).Int32(2).Int32(10).Int32(3).Int32(1).Byte(0x09).Int32(itemsId);
    return s.bytes;
}

TEST(PersistenceReader, ArrayEntriesMayBeNullsInlineProfilesAndForwardReferences) {
    // [ref 3, null, null, inline profile 4, null x3, ref 3 again]; profile 3 comes last.
    StreamBuilder entries;
    // 0x09 is a reference and 0x0D a run of nulls with a one-byte count. The entries add up to 1 +
    // 2 + 1 + 3 + 1 = 8, the length passed below.
    entries.Byte(0x09).Int32(3).Byte(0x0D).Byte(2);
    entries.Raw(ProfileRecordBytes(4, 0, 5, "Luz", 9));
    entries.Byte(0x0E).Int32(3).Byte(0x09).Int32(3);
    StreamBuilder after;
    // Profile 3 takes its class from profile 4, which stands earlier in the stream, and both share
    // items array 9 with the single value 4.
    after.Raw(ProfileRecordBytes(3, 4, 6, "Sol", 9)).Byte(0x0F).Int32(9).Int32(1).Byte(8).Int32(4);
    const auto a = NrbfReader::ReadProfileArray(ArrayStream(8, entries.bytes, after.bytes));
    ASSERT_TRUE(a);
    ASSERT_EQ(a->entries.size(), 8u);
    const std::vector<bool> present = {true, false, false, true, false, false, false, true};
    for (std::size_t i = 0; i < present.size(); ++i) EXPECT_EQ(a->entries[i].has_value(), present[i]) << i;
    EXPECT_EQ(Shown(*a->entries[0]), "Sol|2|10|3|1|4");
    EXPECT_EQ(Shown(*a->entries[3]), "Luz|2|10|3|1|4");
    EXPECT_EQ(a->entries[7], a->entries[0]);
}

TEST(PersistenceReader, ObjectArrayRootAndNullRootsRead) {
    StreamBuilder objectArray;
    // 0x10 is an array of plain objects: it names no class, so the entries alone show that it
    // holds profiles.
    objectArray.Header(1).Library(2).Byte(0x10).Int32(1).Int32(2).Byte(0x0A);
    objectArray.Raw(ProfileRecordBytes(3, 0, 4, "Eva", 5)).Byte(0x0F).Int32(5).Int32(0).Byte(8).End();
    const auto a = NrbfReader::ReadProfileArray(objectArray.bytes);
    ASSERT_TRUE(a);
    ASSERT_EQ(a->entries.size(), 2u);
    EXPECT_FALSE(a->entries[0]);
    EXPECT_EQ(Shown(a->entries[1].value()), "Eva|2|10|3|1|");

    // A null root comes in two forms: root id 0 with no object, and a null record in the root's
    // place. The array reader reports both as null, the profile reader refuses both.
    for (const Bytes& nullRoot : {StreamBuilder().Header(0).End().bytes, StreamBuilder().Header(1).Byte(0x0A).End().bytes}) {
        const auto n = NrbfReader::ReadProfileArray(nullRoot);
        ASSERT_TRUE(n);
        EXPECT_TRUE(n->isNull);
        EXPECT_FALSE(NrbfReader::ReadProfile(nullRoot));
    }
}

TEST(PersistenceReader, BadArraysAreRefused) {
    // Profile 3 points to array 9, so cases that use it pass items along; without it the dangling
    // id could be the reason for the refusal.
    const Bytes items = StreamBuilder().Byte(0x0F).Int32(9).Int32(0).Byte(8).bytes;
    const Bytes profile3 = ProfileRecordBytes(3, 0, 4, "Eva", 9);
    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"null run longer than the array", ArrayStream(2, {0x0D, 3}, {})},
        {"empty null run", ArrayStream(1, {0x0D, 0, 0x0A}, {})},
        {"entry refers to its own array", ArrayStream(1, {0x09, 1, 0, 0, 0}, {})},
        {"entry refers to a string", ArrayStream(1, {0x09, 7, 0, 0, 0}, StreamBuilder().Byte(0x06).Int32(7).String("x").bytes)},
        {"entry is a string record", ArrayStream(1, StreamBuilder().Byte(0x06).Int32(7).String("x").bytes, {})},
        {"class id refers to no class", ArrayStream(1, ProfileRecordBytes(3, 8, 4, "Eva", 9), items)},
        {"fewer entries than the length", ArrayStream(3, profile3, items)},
        {"array of another class", [] {
             StreamBuilder s;
             s.Header(1).Library(2).Byte(0x07).Int32(1).Byte(0).Int32(1).Int32(0).Byte(4).String("Jugadora").Int32(2).End();
             return s.bytes; }()},
        {"two-dimensional array", [] {
             // Class name and library are right; only the two dimensions, both of length 0,
             // differ.
             StreamBuilder s;
             s.Header(1).Library(2).Byte(0x07).Int32(1).Byte(2).Int32(2).Int32(0).Int32(0).Byte(4).String("Jugador").Int32(2).End();
             return s.bytes; }()},
    };
    for (const auto& c : cases) EXPECT_FALSE(NrbfReader::ReadProfileArray(c.stream)) << c.what;
}

TEST(PersistenceReader, HostileSizesAreRefusedWithoutBigAllocations) {
    // 11 bytes claiming two billion nulls.
    EXPECT_FALSE(NrbfReader::ReadProfileArray(ArrayStream(0x7FFFFFFF, {0x0E, 0xFF, 0xFF, 0xFF, 0x7F}, {})));
    // Just past the array length cap, every entry present.
    const std::int32_t cap = NrbfReader::kMaxArrayLength;
    // The four count bytes are little-endian: 0x01, 0x10 is 4097 and 0x00, 0x10 is 4096, the cap.
    // Array length and null run agree in both streams, so the cap decides.
    EXPECT_FALSE(NrbfReader::ReadProfileArray(ArrayStream(cap + 1, {0x0E, 0x01, 0x10, 0, 0}, {})));
    const auto atCap = NrbfReader::ReadProfileArray(ArrayStream(cap, {0x0E, 0x00, 0x10, 0, 0}, {}));
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->entries.size(), static_cast<std::size_t>(cap));

    // A 36 KB file whose entries all share one 16 KB items array would expand to 64 MB.
    StreamBuilder entries;
    entries.Raw(ProfileRecordBytes(3, 0, 4, "Eva", 9));
    // Starts at 1 because the full record above is entry 0. Each further entry costs 5 bytes, 4095
    // * 5 = 20475 in total.
    for (int i = 1; i < cap; ++i) entries.Byte(0x09).Int32(3);
    StreamBuilder bigItems;
    // This array is exactly cap long, as is the outer one, so checks on single lengths let both
    // through; the refusal has to come from the total after expansion, 4096 times 4096 numbers of
    // 4 bytes.
    bigItems.Byte(0x0F).Int32(9).Int32(cap).Byte(8);
    for (int i = 0; i < cap; ++i) bigItems.Int32(i);
    const Bytes amplified = ArrayStream(cap, entries.bytes, bigItems.bytes);
    EXPECT_LT(amplified.size(), 40u * 1024);
    EXPECT_FALSE(NrbfReader::ReadProfileArray(amplified));
}

} // namespace
