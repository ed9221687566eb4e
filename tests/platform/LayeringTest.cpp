// The engine layer stands on its own: nothing under src/platform/ may include a game
// folder (or the program), or the engine could not be reused or tested without the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(Layering, EngineIncludesNoGameFolder) {
    namespace fs = std::filesystem;
    const char* gameFolders[] = {"app/", "level/", "character/", "level_objects/", "enemies/",
                                 "screens/", "menus/", "localisation/", "persistence/", "services/"};
    const fs::path root = fs::path(LASTBAR_SOURCE_DIR) / "src" / "platform";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.rfind("#include \"", 0) != 0) continue;
            for (const char* folder : gameFolders)
                EXPECT_NE(line.rfind(std::string("#include \"") + folder, 0), 0u)
                    << entry.path() << ":" << n << " " << line;
        }
    }
    EXPECT_GT(files, 50);
}

} // namespace
