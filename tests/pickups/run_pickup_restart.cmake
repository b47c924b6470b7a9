# Two runs of `vantrel --headless` on one data folder: the first collects a
# pickup, the second (the game started again) must find it collected.
#   -DVANTREL=<game> -DDIR=<tests/pickups> -DWORK=<scratch>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run first_run second_run)
  execute_process(COMMAND ${VANTREL} --headless --script ${DIR}/${run}.vds --data-dir ${WORK}/data
                          --language en --seed 1 --clock 2026-06-01T09:00:00
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${run}:\n${out}")
  if(err)
    message("stderr:\n${err}")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${run} failed with exit status ${status}")
  endif()
endforeach()
