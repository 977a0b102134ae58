find_file(SARVANE_TEXT_FONT wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED
          DOC "A font with Latin and Chinese glyphs for the meeting UI")

# Makes the target <name>, which puts the files that the SDK loads at run time into <folder>, the
# folder of an executable. The text font is large, so it is linked instead of kept in the tree.
function(deploy_meeting_assets name folder)
  set(runtime ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/runtime)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${runtime}/*)
  add_custom_command(OUTPUT ${stamp} DEPENDS ${files} COMMENT "Copying the meeting assets to ${folder}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${runtime} ${folder}
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${SARVANE_TEXT_FONT} ${folder}/Resources/fonts/regular.otf
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp})
  add_custom_target(${name} DEPENDS ${stamp})
endfunction()

install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/runtime/ DESTINATION bin COMPONENT runtime)
install(FILES ${SARVANE_TEXT_FONT} DESTINATION bin/Resources/fonts RENAME regular.otf COMPONENT runtime)
