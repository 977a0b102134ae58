# find_package(Sarvane) gives a target Sarvane::<name> for each library, and Sarvane::launcher, which a host
# library links to call the path service and `base` from the executable. The installed tree may be moved.

get_filename_component(Sarvane_ROOT_DIR ${CMAKE_CURRENT_LIST_DIR}/../../.. ABSOLUTE)
if(TARGET Sarvane::launcher)
  return()
endif()

function(_sarvane_import name file)
  set_target_properties(Sarvane::${name} PROPERTIES IMPORTED_LOCATION ${Sarvane_ROOT_DIR}/bin/${file}
                        INTERFACE_INCLUDE_DIRECTORIES ${Sarvane_ROOT_DIR}/include INTERFACE_COMPILE_FEATURES cxx_std_17)
endfunction()

add_executable(Sarvane::launcher IMPORTED)
set_target_properties(Sarvane::launcher PROPERTIES ENABLE_EXPORTS ON)
_sarvane_import(launcher sarvane)

foreach(_sarvane_file OrvisaUISDK.so libovrtcmediasdk.so libtaurel.so libwirehub.so libcipherkit.so extbridge.so
                      libcorlix.so libPalvex_SDK_UOS.so libpatchcore.so)
  string(REGEX REPLACE "^lib|\\.so$" "" _sarvane_name ${_sarvane_file})
  add_library(Sarvane::${_sarvane_name} SHARED IMPORTED)
  _sarvane_import(${_sarvane_name} ${_sarvane_file})
endforeach()
set_target_properties(Sarvane::ovrtcmediasdk PROPERTIES INTERFACE_LINK_LIBRARIES Sarvane::taurel)
