# find_package(Sarvane) gives a target Sarvane::<name> for each library, and Sarvane::launcher, which a host
# library links to call the path service and `base` from the executable. With the stand-ins installed it also
# gives Sarvane::keycentre. The installed tree may be moved.

include(CMakeFindDependencyMacro)
find_dependency(Threads)
find_dependency(nlohmann_json)
find_dependency(PkgConfig)

# patchcore's XML helpers take TinyXML's elements, and TinyXML has no package file of its own.
if(NOT TARGET PkgConfig::TINYXML)
  pkg_check_modules(TINYXML QUIET IMPORTED_TARGET tinyxml)
  if(NOT TINYXML_FOUND)
    set(Sarvane_FOUND FALSE)
    set(Sarvane_NOT_FOUND_MESSAGE "Sarvane needs TinyXML, which pkg-config does not find")
    return()
  endif()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/SarvaneTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SarvaneStandinTargets.cmake OPTIONAL)

get_filename_component(Sarvane_ROOT_DIR ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
