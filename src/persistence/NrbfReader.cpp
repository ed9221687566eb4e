/*
 * Reads one player profile, or an array of them, out of a binary record stream, and accepts only
 * the records and the class layout it knows. Parser works in two passes: Parse() walks the bytes
 * once and files each object under its id, then Profile() or Array() starts at the root id and
 * follows references to build copies. Parse() must have returned true before either is called.
 * Reading functions return false on the first problem, and the first message is the one kept.
 * Limits on string length, array length, record count and result size bound the work a stream can
 * ask for.
 */
#include "persistence/NrbfReader.hpp"

#include "persistence/NrbfRecords.hpp"
#include "persistence/Utf8.hpp"

#include <map>
#include <set>
#include <string_view>
#include <variant>
#include <vector>

namespace lb {
namespace {

using nrbf::RecordType;

// A value that names another object by id; id 0 is a null value.
struct Ref {
    std::int32_t id = 0;
};
struct StringObject {
    std::string value;
};
struct IntArrayObject {
    std::vector<std::int32_t> values;
};
struct ProfileObject {
    Ref name;
    std::int32_t level = 0, score = 0, items = 0, enemies = 0;
    Ref itemsCompleted;
};
struct ProfileArrayObject {
    std::vector<Ref> entries;
};
using Object = std::variant<StringObject, IntArrayObject, ProfileObject, ProfileArrayObject>;

// Holds a view of the bytes, not a copy, so the caller's data must outlive the parser. pos_ never
// passes the end of the data, which is what lets the length tests subtract it from the size
// without wrapping.
class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> data) : data_(data) {}

    // Reads the whole stream up to its end record; objects are resolved afterwards, so
    // references may point forward.
    bool Parse() {
        std::uint8_t type = 0;
        if (!Byte(type)) return false;
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            return Fail("no stream header");
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!Int32(rootId_) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
        if (major != 1 || minor != 0) return Fail("unknown format version");

        bool first = true;
        for (;;) {
            RecordType t{};
            if (!NextRecord(t)) return false;
            // The only successful way out: a stream that stops without the end record fails as
            // truncated. Bytes after the end record are not looked at.
            if (t == RecordType::MessageEnd) return true;
            std::int32_t id = 0;
            switch (t) {
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::ClassWithId:
                if (!ParseProfile(t, id)) return false;
                break;
            case RecordType::BinaryObjectString:
                if (!ParseString(id)) return false;
                break;
            case RecordType::ArraySinglePrimitive:
                if (!ParseIntArray(id)) return false;
                break;
            case RecordType::BinaryArray:
                if (!ParseBinaryArray()) return false;
                break;
            case RecordType::ArraySingleObject:
                if (!ParseObjectArray()) return false;
                break;
            case RecordType::ObjectNull:
                // A null root stands alone in place of the root object.
                if (first) topLevelNull_ = true;
                break;
            default:
                return Fail("unexpected record");
            }
            // Library records do not count here, because NextRecord takes them in itself, so a
            // null root may follow one.
            first = false;
        }
    }

    std::optional<ProfileRecord> Profile() {
        const Object* root = Find(rootId_);
        if (!root || !std::holds_alternative<ProfileObject>(*root)) return FailNone<ProfileRecord>("root is not a profile");
        // Exactly one profile and no profile array may be in the stream, even if the extra ones
        // are not referenced from the root.
        if (profileCount_ != 1 || arrayCount_ != 0) return FailNone<ProfileRecord>("more than one profile");
        ProfileRecord out;
        if (!Resolve(std::get<ProfileObject>(*root), out)) return std::nullopt;
        return out;
    }

    std::optional<ProfileArray> Array() {
        ProfileArray out;
        const Object* root = Find(rootId_);
        // A null array shows in two ways: root id 0, or a root id with no object while the first
        // record was a null.
        if (rootId_ == 0 || (!root && topLevelNull_)) {
            out.isNull = true;
            return out;
        }
        if (!root || !std::holds_alternative<ProfileArrayObject>(*root))
            return FailNone<ProfileArray>("root is not an array of profiles");
        for (const Ref& r : std::get<ProfileArrayObject>(*root).entries) {
            if (r.id == 0) {
                out.entries.emplace_back();
                continue;
            }
            const Object* o = Find(r.id);
            if (!o || !std::holds_alternative<ProfileObject>(*o))
                return FailNone<ProfileArray>("array entry is not a profile");
            ProfileRecord p;
            if (!Resolve(std::get<ProfileObject>(*o), p)) return std::nullopt;
            out.entries.emplace_back(std::move(p));
        }
        return out;
    }

    const std::string& error() const { return error_; }

private:
    bool Fail(std::string_view what) {
        // Later messages do not replace the first. The byte number is the read position at the
        // time of failure, often just after the value that was refused.
        if (error_.empty()) error_ = std::string(what) + " (byte " + std::to_string(pos_) + ")";
        return false;
    }
    template <class T> std::optional<T> FailNone(std::string_view what) {
        if (error_.empty()) error_ = std::string(what);
        return std::nullopt;
    }

    // ---- primitives ----
    bool Byte(std::uint8_t& b) {
        if (pos_ >= data_.size()) return Fail("truncated");
        b = data_[pos_++];
        return true;
    }
    bool Int32(std::int32_t& v) {
        // Four bytes, lowest first: 2C 01 00 00 is 44 + 1 * 256 = 300. The bits are gathered
        // unsigned so that the shift into the top bit is well defined.
        if (data_.size() - pos_ < 4) return Fail("truncated");
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= std::uint32_t{data_[pos_ + i]} << (8 * i);
        pos_ += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool String(std::string& s) {
        // Byte length in 7-bit groups, at most 5 bytes for a 31-bit value.
        std::uint32_t len = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // The fifth byte supplies bits 28 to 30, so it may be at most 7. That also rules out
            // its continuation bit, so the loop ends here at the latest.
            if (i == 4 && b > 0x07) return Fail("bad string length");
            // Low groups come first: AC 02 gives 44 + (2 << 7) = 300.
            len |= std::uint32_t{b & 0x7Fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (len > NrbfReader::kMaxStringBytes) return Fail("string too long");
        // Checked before the copy, so a length larger than the rest of the stream is refused and
        // nothing is allocated for it.
        if (data_.size() - pos_ < len) return Fail("truncated");
        s.assign(reinterpret_cast<const char*>(data_.data() + pos_), len);
        pos_ += len;
        if (!utf8::IsValid(s)) return Fail("string is not UTF-8");
        return true;
    }
    // minBytesPerEntry is the least room one entry takes: with 4, a count of 3 needs 12 bytes
    // left. Object arrays pass 0, since one null run covers many entries in a few bytes.
    bool Length(std::int32_t& n, std::size_t minBytesPerEntry) {
        if (!Int32(n)) return false;
        if (n < 0 || n > NrbfReader::kMaxArrayLength) return Fail("bad array length");
        if (static_cast<std::size_t>(n) * minBytesPerEntry > data_.size() - pos_) return Fail("truncated");
        return true;
    }

    // Reads the next record type, taking in any library records before it (they may come
    // before any record that needs them).
    bool NextRecord(RecordType& t) {
        for (;;) {
            // Library records and records nested inside profiles and arrays count too, so the
            // limit holds for the whole stream.
            if (++records_ > NrbfReader::kMaxRecords) return Fail("too many records");
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            t = static_cast<RecordType>(b);
            if (t != RecordType::BinaryLibrary) return true;
            std::int32_t id = 0;
            std::string name;
            if (!Int32(id) || !String(name)) return false;
            const std::string_view simple = std::string_view(name).substr(0, name.find(','));
            // Another library is noted as false, not refused; parsing fails only if a profile
            // class or array then names it.
            if (!libraries_.emplace(id, simple == nrbf::kLibrarySimpleName).second)
                return Fail("library id registered twice");
        }
    }
    bool ProfileLibrary(std::int32_t id) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) return Fail("unknown library");
        if (!it->second) return Fail("class from another library");
        return true;
    }

    bool Register(std::int32_t id, Object o) {
        // Id 0 is kept for null references, and an id once taken is refused, so one object cannot
        // silently replace another.
        if (id == 0) return Fail("object id 0");
        if (!objects_.emplace(id, std::move(o)).second) return Fail("object id registered twice");
        return true;
    }
    const Object* Find(std::int32_t id) const {
        const auto it = objects_.find(id);
        return it == objects_.end() ? nullptr : &it->second;
    }

    // ---- records ----
    bool ParseString(std::int32_t& id) {
        std::string s;
        if (!Int32(id) || !String(s)) return false;
        return Register(id, StringObject{std::move(s)});
    }

    bool ParseIntArray(std::int32_t& id) {
        std::int32_t n = 0;
        std::uint8_t type = 0;
        // The count stands before the element type, so the room is checked on the assumption of
        // 4-byte entries and the type is confirmed next.
        if (!Int32(id) || !Length(n, 4) || !Byte(type)) return false;
        if (type != nrbf::kPrimitiveInt32) return Fail("array of another primitive type");
        IntArrayObject a;
        a.values.resize(static_cast<std::size_t>(n));
        for (auto& v : a.values)
            if (!Int32(v)) return false;
        return Register(id, std::move(a));
    }

    // The class record with its six members and their types, or a later profile that
    // reuses such a record by id; then the six values.
    bool ParseProfile(RecordType t, std::int32_t& id) {
        if (!Int32(id)) return false;
        if (t == RecordType::ClassWithId) {
            std::int32_t metadataId = 0;
            if (!Int32(metadataId)) return false;
            // The referenced record must have passed the full check below, so its members need no
            // second look.
            if (!profileClasses_.count(metadataId)) return Fail("class id refers to no profile class");
        } else {
            std::string name;
            std::int32_t count = 0;
            if (!String(name) || !Int32(count)) return false;
            if (name != nrbf::kClassName) return Fail("another class");
            if (count != static_cast<std::int32_t>(nrbf::kMemberNames.size())) return Fail("another member count");
            // Names must come in this exact order, because the values are then read by position.
            for (std::string_view expected : nrbf::kMemberNames) {
                std::string member;
                if (!String(member)) return false;
                if (member != expected) return Fail("another member name");
            }
            for (std::uint8_t expected : nrbf::kMemberTypes) {
                std::uint8_t b = 0;
                if (!Byte(b)) return false;
                if (b != expected) return Fail("another member type");
            }
            // One type byte each for the four numbers and for the elements of the array member;
            // the string member has none.
            for (int i = 0; i < 5; ++i) {
                std::uint8_t b = 0;
                if (!Byte(b)) return false;
                if (b != nrbf::kPrimitiveInt32) return Fail("another primitive type");
            }
            std::int32_t library = 0;
            if (!Int32(library) || !ProfileLibrary(library)) return false;
            // Entered only once the layout and library checks have passed, so later records can
            // rely on it.
            profileClasses_.insert(id);
        }
        // Claim the id before the values, which may hold inline objects of their own.
        if (!Register(id, ProfileObject{})) return false;
        ++profileCount_;

        ProfileObject p;
        if (!StringValue(p.name) || !Int32(p.level) || !Int32(p.score) || !Int32(p.items) || !Int32(p.enemies) ||
            !IntArrayValue(p.itemsCompleted))
            return false;
        // Replaces the placeholder. No object inside can have taken this id, since Register would
        // have refused it.
        objects_[id] = std::move(p);
        return true;
    }

    // The target is not looked up yet, as it may come later in the stream; Resolve and Array check
    // it.
    bool Reference(Ref& r) {
        if (!Int32(r.id)) return false;
        if (r.id == 0) return Fail("reference to id 0");
        return true;
    }

    // The string may be inline, a reference or null. A null is accepted here but refused by
    // Resolve, which needs a real string.
    bool StringValue(Ref& r) {
        RecordType t{};
        if (!NextRecord(t)) return false;
        switch (t) {
        case RecordType::BinaryObjectString: return ParseString(r.id);
        case RecordType::MemberReference: return Reference(r);
        case RecordType::ObjectNull: r.id = 0; return true;
        default: return Fail("name is not a string");
        }
    }

    bool IntArrayValue(Ref& r) {
        RecordType t{};
        if (!NextRecord(t)) return false;
        switch (t) {
        case RecordType::ArraySinglePrimitive: return ParseIntArray(r.id);
        case RecordType::MemberReference: return Reference(r);
        case RecordType::ObjectNull: r.id = 0; return true;
        default: return Fail("items are not an array");
        }
    }

    // A Jugador[]: one dimension, element type the profile class.
    bool ParseBinaryArray() {
        std::int32_t id = 0, rank = 0, n = 0;
        std::uint8_t shape = 0, elementType = 0;
        if (!Int32(id) || !Byte(shape) || !Int32(rank)) return false;
        if (shape != nrbf::kBinaryArraySingle || rank != 1) return Fail("array is not single-dimension");
        if (!Length(n, 0) || !Byte(elementType)) return false;
        if (elementType != static_cast<std::uint8_t>(nrbf::BinaryType::Class)) return Fail("array of another type");
        std::string className;
        std::int32_t library = 0;
        if (!String(className) || !Int32(library)) return false;
        if (className != nrbf::kClassName) return Fail("array of another class");
        if (!ProfileLibrary(library)) return false;
        return ParseEntries(id, n);
    }

    // An object[] whose entries must all turn out to be profiles or nulls.
    bool ParseObjectArray() {
        std::int32_t id = 0, n = 0;
        if (!Int32(id) || !Length(n, 0)) return false;
        return ParseEntries(id, n);
    }

    // Fills an array of n entries for both kinds of array record. Nesting is shallow: an entry can
    // hold a profile, and a profile can hold a string or an int array, but not a further array of
    // profiles.
    bool ParseEntries(std::int32_t id, std::int32_t n) {
        if (!Register(id, ProfileArrayObject{})) return false;
        ++arrayCount_;
        ProfileArrayObject a;
        a.entries.reserve(static_cast<std::size_t>(n));
        const auto total = static_cast<std::size_t>(n);
        while (a.entries.size() < total) {
            RecordType t{};
            if (!NextRecord(t)) return false;
            std::int32_t nulls = 0;
            switch (t) {
            case RecordType::MemberReference: {
                Ref r;
                if (!Reference(r)) return false;
                a.entries.push_back(r);
                continue;
            }
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::ClassWithId: {
                Ref r;
                if (!ParseProfile(t, r.id)) return false;
                a.entries.push_back(r);
                continue;
            }
            case RecordType::ObjectNull: nulls = 1; break;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t b = 0;
                if (!Byte(b)) return false;
                nulls = b;
                break;
            }
            case RecordType::ObjectNullMultiple:
                if (!Int32(nulls)) return false;
                break;
            default: return Fail("array entry is not a profile");
            }
            // A run must add at least one entry and fit in what is left: with 2 of 5 filled, a run
            // of 3 is accepted and one of 4 refused.
            if (nulls <= 0 || static_cast<std::size_t>(nulls) > total - a.entries.size())
                return Fail("bad null run");
            // The new entries have id 0, the null reference.
            a.entries.resize(a.entries.size() + static_cast<std::size_t>(nulls));
        }
        objects_[id] = std::move(a);
        return true;
    }

    // ---- resolution ----
    bool Resolve(const ProfileObject& p, ProfileRecord& out) {
        // Each reference must lead to the right kind of object. A null or unknown id gives a null
        // pointer and fails the same way as a wrong type.
        const Object* name = p.name.id ? Find(p.name.id) : nullptr;
        if (!name || !std::holds_alternative<StringObject>(*name)) return FailResolve("name is not a string");
        const Object* items = p.itemsCompleted.id ? Find(p.itemsCompleted.id) : nullptr;
        if (!items || !std::holds_alternative<IntArrayObject>(*items)) return FailResolve("items are not an array");
        const std::string& n = std::get<StringObject>(*name).value;
        const std::vector<std::int32_t>& v = std::get<IntArrayObject>(*items).values;
        // Counted for each copy, over all profiles of one result: many entries may point at one
        // long string, so a short stream could otherwise grow into a very large result.
        resultBytes_ += n.size() + v.size() * sizeof(std::int32_t);
        if (resultBytes_ > NrbfReader::kMaxResultBytes) return FailResolve("result too large");
        out.name = n;
        out.level = p.level;
        out.score = p.score;
        out.items = p.items;
        out.enemies = p.enemies;
        out.itemsCompleted = v;
        return true;
    }
    bool FailResolve(std::string_view what) {
        if (error_.empty()) error_ = std::string(what);
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::size_t records_ = 0;
    std::size_t resultBytes_ = 0;
    std::int32_t rootId_ = 0;
    bool topLevelNull_ = false;
    int profileCount_ = 0;
    int arrayCount_ = 0;
    std::map<std::int32_t, Object> objects_;
    std::map<std::int32_t, bool> libraries_; // id -> is the profile class's assembly
    // Ids of class records whose layout has been checked; ClassWithId may refer only to these.
    std::set<std::int32_t> profileClasses_;
    std::string error_;
};

void SetWhy(std::string* why, const std::string& error) {
    if (why) *why = error;
}

} // namespace

std::optional<ProfileRecord> NrbfReader::ReadProfile(std::span<const std::uint8_t> data, std::string* why) {
    Parser p(data);
    std::optional<ProfileRecord> out;
    if (p.Parse()) out = p.Profile();
    if (!out) SetWhy(why, p.error());
    return out;
}

std::optional<ProfileArray> NrbfReader::ReadProfileArray(std::span<const std::uint8_t> data, std::string* why) {
    Parser p(data);
    std::optional<ProfileArray> out;
    if (p.Parse()) out = p.Array();
    // A null array is a success here: out holds a value with isNull set, and why is left
    // untouched.
    if (!out) SetWhy(why, p.error());
    return out;
}

} // namespace lb
