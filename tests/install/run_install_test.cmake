# Installs the game into a fresh prefix and plays the headless demo from
# there: the installed game must find its data under the prefix alone. Then
# the same executable copied to a prefix without data must say that it finds
# none, which shows that no data path is compiled in.
#   -DBUILD_DIR=<build tree> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

foreach(installed bin/vantrel share/vantrel/data/city.json share/vantrel/data/tracks.json
                  share/vantrel/data/vehicle_tuning.json share/applications/vantrel.desktop
                  share/icons/hicolor/scalable/apps/vantrel.svg)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=VANTREL_DATA_DIR
                        ${prefix}/bin/vantrel --headless --language en --seed 1 --data-dir ${WORK}/save
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "\"won\":true")
  message(FATAL_ERROR "the installed demo did not win (exit ${status}):\n${out}\n${err}")
endif()
if(err MATCHES "cannot read|not found")
  message(FATAL_ERROR "the installed game missed a data file:\n${err}")
endif()

set(bare ${WORK}/bare)
file(MAKE_DIRECTORY ${bare}/bin)
file(COPY ${prefix}/bin/vantrel DESTINATION ${bare}/bin)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=VANTREL_DATA_DIR
                        ${bare}/bin/vantrel --headless --language en --data-dir ${WORK}/save2
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT err MATCHES "cannot read")
  message(FATAL_ERROR "a game without data files did not say so (exit ${status}):\n${err}")
endif()
message(STATUS "installed game ran from ${prefix}: ${out}")
