// Feeds arbitrary bytes to the prefab reader: the input is a prefab file that a scene
// places, so its trial build, its overrides and its references to the game's own prefabs
// are all exercised. It must refuse with one line or build, never crash or hang.
#include "FuzzContent.hpp"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lbfuzz::FuzzContent& content = lbfuzz::Content();
    content.Write("prefabs/FuzzInput.json", data, size);
    // A fresh cache each time: the input's earlier versions must not be found instead.
    lb::PrefabLibrary::Instance().SetDirectory((content.scratch / "prefabs").string());
    static const char kScene[] = R"({"version": 1, "objects": [{"prefab": "FuzzInput", "name": "Placed"}]})";
    content.Load(content.Write("scene.json", reinterpret_cast<const std::uint8_t*>(kScene), std::strlen(kScene)));
    return 0;
}
