/*
 * Builds each stream in memory by appending records to one growing byte buffer, which is then
 * moved out to the caller. The helper class knows only how a single record is laid out; the two
 * public functions choose the ids and the order of the records. Nothing checks either choice, so
 * every id passed to a reference must be given to exactly one object written later in the same
 * stream.
 */
#include "persistence/NrbfWriter.hpp"

#include "persistence/NrbfRecords.hpp"

#include <string_view>

namespace lb {
namespace {

using nrbf::RecordType;

// The root takes id 1 and the library 2, so all other objects are numbered from 3.
constexpr std::int32_t kLibraryId = 2;

class Out {
public:
    std::vector<std::uint8_t> bytes;

    void Byte(std::uint8_t b) { bytes.push_back(b); }
    void Record(RecordType t) { Byte(static_cast<std::uint8_t>(t)); }
    // Little-endian. Going through unsigned keeps the bit pattern of negative values: -1 becomes
    // FF FF FF FF, and 258 becomes 02 01 00 00.
    void Int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(u >> shift));
    }
    // Byte length in 7-bit groups, low group first, then the UTF-8 bytes.
    void String(std::string_view s) {
        auto len = static_cast<std::uint32_t>(s.size());
        // The high bit marks that another group follows. A length of 300 gives AC, then 02; an
        // empty string is the single byte 00.
        while (len >= 0x80) {
            Byte(static_cast<std::uint8_t>(len | 0x80));
            len >>= 7;
        }
        Byte(static_cast<std::uint8_t>(len));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }

    void Header(std::int32_t rootId) {
        Record(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1); // header id
        Int32(1);  // major version
        Int32(0);  // minor version
    }
    void Library() {
        Record(RecordType::BinaryLibrary);
        Int32(kLibraryId);
        String(nrbf::kLibraryName);
    }
    void ClassRecord(std::int32_t id) {
        Record(RecordType::ClassWithMembersAndTypes);
        Int32(id);
        String(nrbf::kClassName);
        Int32(static_cast<std::int32_t>(nrbf::kMemberNames.size()));
        for (std::string_view m : nrbf::kMemberNames) String(m);
        for (std::uint8_t t : nrbf::kMemberTypes) Byte(t);
        // These bytes follow all six type bytes. The string member has no extra byte, which leaves
        // five.
        for (int i = 0; i < 5; ++i) Byte(nrbf::kPrimitiveInt32); // four Int32 members, one Int32 array
        Int32(kLibraryId);
    }
    // The layout is taken from the object metadataId, so that object's full class record must come
    // earlier in the stream.
    void ClassById(std::int32_t id, std::int32_t metadataId) {
        Record(RecordType::ClassWithId);
        Int32(id);
        Int32(metadataId);
    }
    // The order must match kMemberNames. The integers go out bare because the class record has
    // already declared their types; the name is written in place, the array only as a reference.
    void Values(const ProfileRecord& p, std::int32_t nameId, std::int32_t arrayId) {
        Record(RecordType::BinaryObjectString);
        Int32(nameId);
        String(p.name);
        Int32(p.level);
        Int32(p.score);
        Int32(p.items);
        Int32(p.enemies);
        Reference(arrayId);
    }
    void Reference(std::int32_t id) {
        Record(RecordType::MemberReference);
        Int32(id);
    }
    void IntArray(std::int32_t id, const std::vector<std::int32_t>& values) {
        Record(RecordType::ArraySinglePrimitive);
        Int32(id);
        Int32(static_cast<std::int32_t>(values.size()));
        Byte(nrbf::kPrimitiveInt32);
        for (std::int32_t v : values) Int32(v);
    }
    // Expects a count of at least 1, which the callers check. 255 still fits the one-byte form;
    // 256 needs the four-byte one.
    void Nulls(std::int32_t count) {
        if (count == 1) {
            Record(RecordType::ObjectNull);
        } else if (count < 256) {
            Record(RecordType::ObjectNullMultiple256);
            Byte(static_cast<std::uint8_t>(count));
        } else {
            Record(RecordType::ObjectNullMultiple);
            Int32(count);
        }
    }
    void End() { Record(RecordType::MessageEnd); }
};

} // namespace

std::vector<std::uint8_t> NrbfWriter::WriteProfile(const ProfileRecord& profile) {
    // Ids follow the order the objects are first met: the profile, its library, its name,
    // then the items array it refers to.
    Out out;
    out.Header(1);
    out.Library();
    out.ClassRecord(1);
    out.Values(profile, 3, 4);
    out.IntArray(4, profile.itemsCompleted);
    out.End();
    return std::move(out.bytes);
}

std::vector<std::uint8_t> NrbfWriter::WriteProfileArray(const std::vector<std::optional<ProfileRecord>>& entries) {
    Out out;
    out.Header(1);
    out.Library();
    out.Record(RecordType::BinaryArray);
    out.Int32(1);
    out.Byte(nrbf::kBinaryArraySingle);
    out.Int32(1); // rank
    // Null entries count too, so the references and null runs below must add up to this length.
    out.Int32(static_cast<std::int32_t>(entries.size()));
    out.Byte(static_cast<std::uint8_t>(nrbf::BinaryType::Class));
    out.String(nrbf::kClassName);
    out.Int32(kLibraryId);

    // Every profile gets its id when the array refers to it; names and items arrays get
    // theirs as each profile is written, and the arrays follow all the profiles.
    std::int32_t nextId = kLibraryId + 1;
    std::vector<std::pair<std::int32_t, const ProfileRecord*>> profiles;
    std::int32_t nullRun = 0;
    // For A, null, null, B this writes reference 3, a run of two nulls and reference 4. A then
    // takes 5 and 6 for its name and array, B takes 7 and 8.
    for (const auto& e : entries) {
        if (!e) {
            ++nullRun;
            continue;
        }
        if (nullRun > 0) out.Nulls(nullRun);
        nullRun = 0;
        profiles.emplace_back(nextId, &*e);
        out.Reference(nextId++);
    }
    // Nulls at the end have no later profile to flush them.
    if (nullRun > 0) out.Nulls(nullRun);

    std::vector<std::pair<std::int32_t, const ProfileRecord*>> arrays;
    // Zero means no class record has been written yet; real ids here start at 3.
    std::int32_t classId = 0;
    for (const auto& [id, p] : profiles) {
        if (classId == 0) {
            out.ClassRecord(id);
            classId = id;
        } else {
            out.ClassById(id, classId);
        }
        const std::int32_t nameId = nextId++;
        const std::int32_t arrayId = nextId++;
        out.Values(*p, nameId, arrayId);
        arrays.emplace_back(arrayId, p);
    }
    for (const auto& [id, p] : arrays) out.IntArray(id, p->itemsCompleted);
    out.End();
    return std::move(out.bytes);
}

} // namespace lb
