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
