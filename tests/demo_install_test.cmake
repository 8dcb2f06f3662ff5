# The build's install of the attract demo: it comes when none is there, is
# renewed when the build's own demo changes, and never replaces a player's.
#   cmake -DSCRIPT=<install_demo.cmake> -DWORK=<scratch folder> -P demo_install_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ours "${WORK}/ours.rpy")
set(dest "${WORK}/game/option/mihon.rpy")

function(install_demo)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${ours} -DDEST=${dest} -P ${SCRIPT}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the install script failed")
  endif()
endfunction()
function(expect what)
  file(READ "${dest}" got)
  if(NOT got STREQUAL what)
    message(FATAL_ERROR "${dest} holds \"${got}\", not \"${what}\"")
  endif()
endfunction()

file(WRITE "${ours}" "demo one")
install_demo()               # no folder, no file: installed
expect("demo one")
file(WRITE "${ours}" "demo two")
install_demo()               # the build's own, and ours changed: renewed
expect("demo two")
file(WRITE "${dest}" "the player's demo")
file(WRITE "${ours}" "demo three")
install_demo()               # changed since it was installed: left alone
expect("the player's demo")
file(REMOVE_RECURSE "${WORK}/game")
file(MAKE_DIRECTORY "${WORK}/game/option")
file(WRITE "${dest}" "another demo")
install_demo()               # there before any install: left alone
expect("another demo")
file(REMOVE "${ours}")
file(REMOVE "${dest}")
install_demo()               # no demo to install: nothing comes
if(EXISTS "${dest}")
  message(FATAL_ERROR "a demo came from nowhere")
endif()
