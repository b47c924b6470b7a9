# Plays the game on data files with one wrong-typed value each (the city's
# terrain size, a course's name, the tuning's engine force): the game must
# run the script to its end, say once per file which key is wrong, and show
# that no mission can be prepared.
#   -DVANTREL=<game> -DSOURCE_DATA=<src/content/data> -DSCRIPT=<script> -DWORK=<scratch>
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(READ ${SOURCE_DATA}/city.json city)
string(REGEX REPLACE "\"size\": *[0-9.]+" "\"size\": \"big\"" city "${city}")
file(WRITE ${WORK}/data/city.json "${city}")
file(READ ${SOURCE_DATA}/tracks.json tracks)
string(REGEX REPLACE "\"name\": *\"[^\"]*\"" "\"name\": 5" tracks "${tracks}")
file(WRITE ${WORK}/data/tracks.json "${tracks}")
file(READ ${SOURCE_DATA}/vehicle_tuning.json tuning)
string(REGEX REPLACE "\"engineForce\": *[0-9.]+" "\"engineForce\": \"strong\"" tuning "${tuning}")
file(WRITE ${WORK}/data/vehicle_tuning.json "${tuning}")

execute_process(COMMAND ${CMAKE_COMMAND} -E env VANTREL_DATA_DIR=${WORK}/data
                        ${VANTREL} --headless --script ${SCRIPT} --data-dir ${WORK}/save
                        --language en --clock 2026-06-01T09:00:00
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game stopped on broken data (exit ${status}):\n${out}\n${err}")
endif()
foreach(said "city.json: terrain.size: expected a number, got \"big\""
             "tracks.json: spots\\[0\\].name: expected a string, got 5"
             "engineForce: expected a number, got \"strong\"")
  if(NOT err MATCHES "${said}")
    message(FATAL_ERROR "the game did not say: ${said}\n${err}")
  endif()
endforeach()
if(NOT out MATCHES "No mission can be prepared")
  message(FATAL_ERROR "Play did not say that no mission can be prepared:\n${out}")
endif()
message(STATUS "${out}")
