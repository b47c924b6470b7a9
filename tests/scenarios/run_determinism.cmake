# The same script with the same seed, run twice from fresh data folders,
# must print exactly the same output.
foreach(run 1 2)
  file(REMOVE_RECURSE ${WORK}/${run})
  execute_process(COMMAND ${VANTREL} --headless --script ${SCRIPT} --data-dir ${WORK}/${run}
                          --seed 7 --clock 2026-03-01T12:00:00 --language en
                  RESULT_VARIABLE status OUTPUT_VARIABLE out_${run})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} failed with status ${status}:\n${out_${run}}")
  endif()
endforeach()
if(NOT out_1 STREQUAL out_2)
  message(FATAL_ERROR "two runs differ:\n--- first\n${out_1}\n--- second\n${out_2}")
endif()
# A pattern the output must hold (that the drive really ran, say).
if(DEFINED REQUIRE AND NOT out_1 MATCHES "${REQUIRE}")
  message(FATAL_ERROR "the output lacks ${REQUIRE}:\n${out_1}")
endif()
message("both runs printed:\n${out_1}")
