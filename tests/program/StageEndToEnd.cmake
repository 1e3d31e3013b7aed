# The stage played headless by the autopilot on seed 1, each play on a fresh data folder:
#  1. with the default character, until a little past ten minutes (the level-up choices stop the clock): the first boss arrives while the
#     player still lives;
#  2. with a strong loadout (--give), until past fifteen minutes: the final boss falls, the stage
#     is won and the victory window shows.
# Arguments: -DPROGRAM=<stickman-arena> -DWORK=<scratch folder> -DGIVE=<items> -DFRAME=<seconds>.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")

# stage(<name> <flags>...): plays, then reads the summary into the variable <name>.
function(stage name)
  file(MAKE_DIRECTORY "${WORK}/${name}")
  execute_process(COMMAND "${PROGRAM}" --headless --autopilot --seed 1 --quiet --frame-time ${FRAME}
                          --data-dir "${WORK}/${name}" --summary "${WORK}/${name}.json" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${name}: ${out}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${code}\n${out}${err}")
  endif()
  file(READ "${WORK}/${name}.json" json)
  set(${name} "${json}" PARENT_SCOPE)
endfunction()

# check(<json> <key> <comparison> <value>): the summary's figure compares as told.
function(check json key op value)
  string(JSON got ERROR_VARIABLE error GET "${json}" "${key}")
  if(error)
    message(FATAL_ERROR "the summary lacks '${key}': ${error}\n${json}")
  endif()
  if(NOT (got ${op} value))
    message(FATAL_ERROR "${key} is ${got}, expected ${op} ${value}\n${json}")
  endif()
endfunction()

stage(ten --duration 630)
check("${ten}" bosses_arrived GREATER_EQUAL 1)
check("${ten}" deaths EQUAL 0)
check("${ten}" stage_won STREQUAL "OFF")

stage(won --duration 1000 --give ${GIVE})
check("${won}" bosses_arrived GREATER_EQUAL 2)
check("${won}" stage_won STREQUAL "ON")
check("${won}" victory_window_shown STREQUAL "ON")
check("${won}" final_window_shown STREQUAL "OFF")
