// Feeds arbitrary bytes to both profile readers. Besides crashes and sanitizer reports, a
// stream that reads must write back to bytes that read as the same values, so a reader that
// accepts something the writer cannot express shows up as a finding.
#include "persistence/NrbfReader.hpp"
#include "persistence/NrbfWriter.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    if (const auto profile = lb::NrbfReader::ReadProfile(bytes)) {
        const auto again = lb::NrbfReader::ReadProfile(lb::NrbfWriter::WriteProfile(*profile));
        if (!again || *again != *profile) std::abort();
    }

    if (const auto array = lb::NrbfReader::ReadProfileArray(bytes); array && !array->isNull) {
        const auto again = lb::NrbfReader::ReadProfileArray(lb::NrbfWriter::WriteProfileArray(array->entries));
        if (!again || *again != *array) std::abort();
    }
    return 0;
}
