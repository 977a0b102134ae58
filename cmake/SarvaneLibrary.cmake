# The functions that declare libraries, tests, benchmarks and fuzz targets.

enable_testing()
include(GoogleTest)

# Deliverables stand side by side in bin/; everything that only checks them goes to tests/.
set(SARVANE_BIN_DIR ${PROJECT_BINARY_DIR}/bin)
set(SARVANE_TEST_DIR ${PROJECT_BINARY_DIR}/tests)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${SARVANE_TEST_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${SARVANE_TEST_DIR})

add_custom_target(product)
add_custom_target(benchmarks)

# Every test runs with TMPDIR in this folder, which the fixture `temporary_folder` (testing/CMakeLists.txt)
# empties before the tests and checks after them: what a test leaves there fails the run. It lies in the
# temporary folder, not in the build, since a deep checkout would push the sockets made beneath it past the
# 108 bytes of a socket's path; the build folder's digest keeps two builds apart.
string(MD5 build_digest "${PROJECT_BINARY_DIR}")
string(SUBSTRING "${build_digest}" 0 10 build_digest)
set(SARVANE_TEST_TMPDIR /tmp/sarvane-tests-${build_digest})
set(SARVANE_TEST_PROPERTIES ENVIRONMENT TMPDIR=${SARVANE_TEST_TMPDIR} FIXTURES_REQUIRED temporary_folder)

# The installed form of what a library links publicly: the launcher carries `base` for every host.
set(SARVANE_INSTALLED_AS_base Sarvane::launcher)

# sarvane_public_headers(<target> <dir>...)
#
# Gives the target's users the folders below the current source folder while building, and the installed
# include/ folder after installing.
function(sarvane_public_headers target)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${ARGN}> $<INSTALL_INTERFACE:include>)
endfunction()

# sarvane_library(<name> [NO_PREFIX] [STANDIN] [SOURCE_DIRS <dir>...] [SOURCES <file>...]
#                 [LINKS <target>...] [PUBLIC_LINKS <target>...])
#
# Makes the shared library bin/lib<name>.so (NO_PREFIX: bin/<name>.so) from all sources under
# SOURCE_DIRS (default: src). Its users see include/ and PUBLIC_LINKS. Only declarations with default
# visibility are exported; a test of anything else links <name>_objects instead. STANDIN installs it
# with the stand-in host instead of with the product.
function(sarvane_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_PREFIX;STANDIN" "" "SOURCE_DIRS;SOURCES;LINKS;PUBLIC_LINKS")
  if(NOT arg_SOURCE_DIRS)
    set(arg_SOURCE_DIRS src)
  endif()
  foreach(dir IN LISTS arg_SOURCE_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c ${dir}/*.h)
    list(APPEND arg_SOURCES ${found})
  endforeach()

  add_library(${name}_objects OBJECT ${arg_SOURCES})
  target_include_directories(${name}_objects PUBLIC include src)
  target_link_libraries(${name}_objects PUBLIC ${arg_LINKS} ${arg_PUBLIC_LINKS} Threads::Threads)

  set(hide_templates ${PROJECT_SOURCE_DIR}/cmake/hide_templates.map)
  add_library(${name} SHARED)
  sarvane_public_headers(${name} include)
  target_compile_features(${name} INTERFACE cxx_std_17)
  foreach(link IN LISTS arg_PUBLIC_LINKS)
    if(DEFINED SARVANE_INSTALLED_AS_${link})
      set(link $<BUILD_INTERFACE:${link}> $<INSTALL_INTERFACE:${SARVANE_INSTALLED_AS_${link}}>)
    endif()
    target_link_libraries(${name} PUBLIC ${link})
  endforeach()
  target_link_libraries(${name} PRIVATE ${name}_objects)
  target_link_options(${name} PRIVATE LINKER:--exclude-libs,ALL LINKER:--version-script=${hide_templates})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${SARVANE_BIN_DIR} INSTALL_RPATH $ORIGIN
                                           BUILD_WITH_INSTALL_RPATH ON LINK_DEPENDS ${hide_templates})
  if(arg_NO_PREFIX)
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
  add_dependencies(product ${name})

  if(arg_STANDIN)
    install(TARGETS ${name} LIBRARY DESTINATION bin COMPONENT standins)
  else()
    install(TARGETS ${name} EXPORT SarvaneTargets LIBRARY DESTINATION bin COMPONENT runtime)
    set_property(GLOBAL PROPERTY SARVANE_EXPORTS_TARGETS ON)
    install(DIRECTORY include/ DESTINATION include COMPONENT development)
  endif()
endfunction()

# sarvane_deploy(<name> <source> <destination> <component> [EXCLUDE <file>...])
#
# Copies the JSON, Python and SVG files below <source> to bin/<destination>, and installs them there with
# <component>, so that the folder can be moved. EXCLUDE names files, relative to <source>, that another rule
# deploys.
function(sarvane_deploy name source destination component)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.json ${source}/*.py ${source}/*.svg)
  if(arg_EXCLUDE)
    list(REMOVE_ITEM files ${arg_EXCLUDE})
  endif()
  foreach(file IN LISTS files)
    set(copy ${SARVANE_BIN_DIR}/${destination}/${file})
    add_custom_command(OUTPUT ${copy} DEPENDS ${source}/${file} COMMENT "Deploying ${file}"
                       COMMAND ${CMAKE_COMMAND} -E copy ${source}/${file} ${copy})
    list(APPEND copies ${copy})
    cmake_path(GET file PARENT_PATH folder)
    install(FILES ${source}/${file} DESTINATION bin/${destination}/${folder} COMPONENT ${component})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${copies})
  add_dependencies(product ${name})
endfunction()

# sarvane_tests(<name> LABEL <label> [OWN_MAIN] [DIR <dir>] [SKIP <dir>...] [SOURCES <file>...]
#               [LINKS <target>...] [DEPENDS <target>...])
#
# Makes one GoogleTest program from SOURCES and every *_test.cpp under DIR (default: tests), but for the
# subfolders of DIR that SKIP names because another program runs them. Each test runs in a process of its
# own. DEPENDS names what the tests load or start without linking it.
function(sarvane_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OWN_MAIN" "LABEL;DIR" "SKIP;SOURCES;LINKS;DEPENDS")
  if(NOT arg_DIR)
    set(arg_DIR tests)
  endif()
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${arg_DIR}/*_test.cpp)
  foreach(skipped IN LISTS arg_SKIP)
    list(FILTER found EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${arg_DIR}/${skipped}/")
  endforeach()
  add_executable(${name} ${found} ${arg_SOURCES})
  target_include_directories(${name} PRIVATE ${arg_DIR})
  # Optimising test bodies costs much compile time and finds nothing.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${arg_LINKS} testing GTest::gmock)
  if(NOT arg_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gmock_main)
  endif()
  if(arg_DEPENDS)
    add_dependencies(${name} ${arg_DEPENDS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                       TEST_PREFIX ${arg_LABEL}. PROPERTIES LABELS ${arg_LABEL} ${SARVANE_TEST_PROPERTIES})
endfunction()

# sarvane_add_test(<name> LABEL <label> COMMAND <word>... [ENVIRONMENT <NAME=value>...])
#
# A test that is not a GoogleTest program's, with the environment and the fixture that every test has.
function(sarvane_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "COMMAND;ENVIRONMENT")
  add_test(NAME ${name} COMMAND ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS ${arg_LABEL} ${SARVANE_TEST_PROPERTIES})
  if(arg_ENVIRONMENT)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
  endif()
endfunction()

# sarvane_benchmark(<name> LABEL <label> SOURCES <file>... [LINKS <target>...] [DEPENDS <target>...])
#
# Makes the program bench_<label>_<name>, which scripts/bench.sh builds and runs without arguments.
function(sarvane_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "SOURCES;LINKS;DEPENDS")
  set(target bench_${arg_LABEL}_${name})
  add_executable(${target} EXCLUDE_FROM_ALL ${arg_SOURCES})
  target_link_libraries(${target} PRIVATE ${arg_LINKS} testing)
  if(NOT TARGET benchmarks_${arg_LABEL})
    add_custom_target(benchmarks_${arg_LABEL})
    add_dependencies(benchmarks benchmarks_${arg_LABEL})
  endif()
  add_dependencies(benchmarks_${arg_LABEL} ${target} ${arg_DEPENDS})
endfunction()

# sarvane_fuzzer(<name> LABEL <label> [SOURCES <file>...] [LINKS <target>...])
#
# Makes the program fuzz_<name> from fuzz/<name>.cpp. The folder fuzz/<name>/ holds its seeds and every input
# that once crashed it. The fuzz preset builds it with libFuzzer; in the others it is a test that replays them.
function(sarvane_fuzzer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL" "SOURCES;LINKS")
  add_executable(fuzz_${name} fuzz/${name}.cpp ${arg_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${arg_LINKS} fuzz_driver)
  if(NOT SARVANE_FUZZ)
    target_compile_options(fuzz_${name} PRIVATE -O0)
    sarvane_add_test(${arg_LABEL}.FuzzCases.${name} LABEL ${arg_LABEL}
                     COMMAND fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name})
  endif()
endfunction()
