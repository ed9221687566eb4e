// Feeds arbitrary bytes to the Tiled map reader as a level file: it must refuse with one
// line or build, never crash, hang or grow without bound.
#include "FuzzContent.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lbfuzz::FuzzContent& content = lbfuzz::Content();
    content.Load(content.Write("maps/input.tmx", data, size));
    return 0;
}
