# Compiler and linker settings for every target.

set(SARVANE_SANITIZE "" CACHE STRING "Value for -fsanitize=")
option(SARVANE_FUZZ "Build the fuzz targets with libFuzzer; needs Clang" OFF)

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
# A misspelt target would otherwise pass to the linker as a library name.
set(CMAKE_LINK_LIBRARIES_ONLY_TARGETS ON)

# Relative paths let several checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

find_program(MOLD mold)
if(MOLD AND NOT CMAKE_CROSSCOMPILING)
  add_link_options(-fuse-ld=mold)
endif()

if(SARVANE_SANITIZE)
  add_compile_options(-fsanitize=${SARVANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${SARVANE_SANITIZE})
endif()

if(SARVANE_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link
                      -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/sanitizers/fuzz_ignore.txt)
else()
  add_compile_options(-Wall -Wextra -Werror)
  # Not with Clang, whose sanitizers live in the executable.
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(nlohmann_json REQUIRED)

# Outside libraries linked by name: these bring no target of their own, and Poco's package would add compile
# definitions (_XOPEN_SOURCE=500 among them) to every source that uses it.
foreach(name atomic dl yuv PocoFoundation PocoNet PocoNetSSL PocoCrypto)
  add_library(system::${name} INTERFACE IMPORTED)
  set_target_properties(system::${name} PROPERTIES IMPORTED_LIBNAME ${name})
endforeach()
