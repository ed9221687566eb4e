# libFuzzer targets, built only with -DLASTBAR_FUZZ=ON and clang (scripts/fuzz does both).
# Each target compiles just the sources it exercises, so the rest of the game is not built.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "LASTBAR_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()

set(LASTBAR_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

add_executable(lastbar-fuzz-profiles
  tests/fuzz/ProfileReaderFuzz.cpp
  src/persistence/NrbfReader.cpp
  src/persistence/NrbfWriter.cpp
  src/persistence/Utf8.cpp)
target_include_directories(lastbar-fuzz-profiles PRIVATE src)
target_compile_options(lastbar-fuzz-profiles PRIVATE ${LASTBAR_FUZZ_FLAGS})
target_link_options(lastbar-fuzz-profiles PRIVATE ${LASTBAR_FUZZ_FLAGS})

# The content readers need the engine and every component: the whole core, instrumented for
# the fuzzer, built once for both content targets.
add_library(lastbar-fuzz-core STATIC ${LASTBAR_SOURCES})
target_include_directories(lastbar-fuzz-core PUBLIC src)
target_compile_definitions(lastbar-fuzz-core PUBLIC LASTBAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(lastbar-fuzz-core PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
target_link_libraries(lastbar-fuzz-core PUBLIC
  SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer
  box2d::box2d nlohmann_json::nlohmann_json pugixml::pugixml PkgConfig::PCRE2 Threads::Threads)
add_executable(lastbar-fuzz-maps tests/fuzz/MapReaderFuzz.cpp)
add_executable(lastbar-fuzz-prefabs tests/fuzz/PrefabReaderFuzz.cpp)
foreach(target lastbar-fuzz-maps lastbar-fuzz-prefabs)
  target_link_libraries(${target} PRIVATE lastbar-fuzz-core)
  target_compile_options(${target} PRIVATE ${LASTBAR_FUZZ_FLAGS})
  target_link_options(${target} PRIVATE ${LASTBAR_FUZZ_FLAGS})
endforeach()
