# Puts the attract-demo replay beside the game (DEST, option/mihon.rpy) from
# SOURCE, unless the player has put a demo of their own there. The hash of
# what the build installed is kept beside it, so a demo the build installed
# itself is replaced when ours changes, and any other file is left alone.
#   cmake -DSOURCE=<demo> -DDEST=<folder>/option/mihon.rpy -P install_demo.cmake
if(NOT EXISTS "${SOURCE}")
  return()
endif()
file(SHA256 "${SOURCE}" wanted)
get_filename_component(folder "${DEST}" DIRECTORY)
get_filename_component(name "${DEST}" NAME)
set(marker "${folder}/.${name}.installed")
if(EXISTS "${DEST}")
  file(SHA256 "${DEST}" present)
  if(present STREQUAL wanted)
    return()
  endif()
  if(NOT EXISTS "${marker}")
    return()  # the player's own demo
  endif()
  file(READ "${marker}" installed)
  if(NOT installed STREQUAL present)
    return()  # ours once, changed since
  endif()
endif()
file(MAKE_DIRECTORY "${folder}")
# Through a temporary file and a rename, so an interrupted build never leaves
# half a demo.
file(COPY_FILE "${SOURCE}" "${DEST}.tmp")
file(RENAME "${DEST}.tmp" "${DEST}")
file(WRITE "${marker}" "${wanted}")
