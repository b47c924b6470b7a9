# The demo without --data-dir plays a new game in a scratch profile of its
# own, removed afterwards: the player's profile folder stays untouched, and
# a run after a run still wins (a kept profile would run out of stamina).
# Arguments: -DVANTREL=<game> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp)
foreach(run RANGE 1 2)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            XDG_DATA_HOME=${WORK}/xdg HOME=${WORK}/home TMPDIR=${WORK}/tmp
            ${VANTREL} --headless --language en --seed 1
    OUTPUT_VARIABLE out
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "\"won\":true")
    message(FATAL_ERROR "demo run ${run} did not win (exit ${rc}): ${out}")
  endif()
endforeach()
if(EXISTS ${WORK}/xdg/vantrel OR EXISTS ${WORK}/home/.local/share/vantrel)
  message(FATAL_ERROR "the demo wrote into the player's profile folder")
endif()
file(GLOB left ${WORK}/tmp/*)
if(left)
  message(FATAL_ERROR "the demo left its scratch profile behind: ${left}")
endif()
