# An installed copy runs from another directory: `cmake --install` of the game into a scratch prefix,
# then a headless autopilot run started from a folder outside both the prefix and the source tree.
# The installed content is the one it reads: with a scene file taken out of the installed copy, the
# same run is refused naming that file.
# Arguments: -DBUILD=<build folder> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
set(prefix "${WORK}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" --component game
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "install failed (${code})\n${out}${err}")
endif()
foreach(file bin/stickman-arena share/arena/content/data/Catalogue.json share/arena/content/scenes/DemoScene.json)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()

function(play expect_code)
  execute_process(COMMAND "${prefix}/bin/stickman-arena" --headless --autopilot --quiet --duration 4
                          --data-dir "${WORK}/data" --summary "${WORK}/summary.json"
                  WORKING_DIRECTORY "${WORK}/elsewhere"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL ${expect_code})
    message(FATAL_ERROR "installed run: exit status ${code}, expected ${expect_code}\n${out}${err}")
  endif()
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

play(0)
file(READ "${WORK}/summary.json" json)
string(JSON seen GET "${json}" player_seen)
if(NOT seen)
  message(FATAL_ERROR "the installed run never reached the arena\n${json}")
endif()

file(REMOVE "${prefix}/share/arena/content/scenes/VehicleScene.json")
play(1)
string(FIND "${said}" "VehicleScene.json" at)
if(at EQUAL -1)
  message(FATAL_ERROR "with the installed scene removed the run did not name it:\n${said}")
endif()
file(REMOVE_RECURSE "${WORK}")
