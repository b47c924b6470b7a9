# Runs one scenario script through `vantrel --headless` in a fresh data
# folder. A first line "# args: ..." gives extra command-line options.
# Passes when the game exits 0 (no command failed, every expect held).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(extra "")
if(first_line MATCHES "^# args: (.*)$")
  separate_arguments(extra UNIX_COMMAND "${CMAKE_MATCH_1}")
endif()
# The scripts expect English unless they ask otherwise, whatever the
# machine's locale.
if(NOT extra MATCHES "--language")
  list(APPEND extra --language en)
endif()
# The same random draws on every run, unless the script picks its seed.
if(NOT extra MATCHES "--seed")
  list(APPEND extra --seed 1)
endif()
execute_process(COMMAND ${VANTREL} --headless --script ${SCRIPT} --data-dir ${WORK}/data ${extra}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(err)
  message("stderr:\n${err}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scenario failed with exit status ${status}")
endif()
