# Plays one mission of the campaign with the autopilot from a new game and
# fails unless it is won. Arguments: VANTREL, MISSION, WORK (a scratch
# folder, emptied first).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY
          ${VANTREL} --headless --language en --seed 1 --mission ${MISSION} --data-dir ${WORK}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status)
string(STRIP "${out}" out)
message("mission ${MISSION}: ${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "vantrel exited with ${status}\n${err}")
endif()
if(NOT out MATCHES "\"mission\":${MISSION},.*\"won\":true")
  message(FATAL_ERROR "mission ${MISSION} was not won")
endif()
