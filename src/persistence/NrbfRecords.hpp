#pragma once
// Record kinds and fixed names of the MS-NRBF streams that hold profiles. Shared by the
// writer and the reader so both agree on every byte.
#include <array>
#include <cstdint>
#include <string_view>

namespace lb::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithId = 0x01,
    SystemClassWithMembers = 0x02,
    ClassWithMembers = 0x03,
    SystemClassWithMembersAndTypes = 0x04,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    BinaryArray = 0x07,
    MemberPrimitiveTyped = 0x08,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySinglePrimitive = 0x0F,
    ArraySingleObject = 0x10,
    ArraySingleString = 0x11,
};

enum class BinaryType : std::uint8_t { Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4 };
constexpr std::uint8_t kBinaryTypePrimitiveArray = 7;
constexpr std::uint8_t kPrimitiveInt32 = 8;
constexpr std::uint8_t kBinaryArraySingle = 0;

// The assembly the profile class lives in. The game's runtime resolves it by its simple
// name (the text before the first comma), so the reader compares only that part.
constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kLibrarySimpleName = "Assembly-CSharp";
constexpr std::string_view kClassName = "Jugador";
constexpr std::array<std::string_view, 6> kMemberNames = {
    "<Name>k__BackingField",  "<Level>k__BackingField",   "<Score>k__BackingField",
    "<Items>k__BackingField", "<Enemies>k__BackingField", "<ItemsCompleted>k__BackingField",
};
constexpr std::array<std::uint8_t, 6> kMemberTypes = {1, 0, 0, 0, 0, kBinaryTypePrimitiveArray};

} // namespace lb::nrbf
