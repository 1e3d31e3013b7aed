# The balance batch end to end: two small batches of the same clear-cut pair of loadouts (a gun
# loadout from a file against a shield alone, which kills nothing) over two disjoint seed ranges, on
# a copy of the content folder that holds the loadout file. Each CSV has its header and one row per
# run, the table ranks the pair the same way both times, and no run touched the player's own record.
# Arguments: -DPROGRAM=<stickman-arena> -DSOURCE_CONTENT=<content folder> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SOURCE_CONTENT}/" DESTINATION "${WORK}/content")
file(WRITE "${WORK}/content/loadouts/Gunner.json" [=[{"kind": "loadout", "items": ["Pistol", "Shotgun"]}]=])

function(batch name seeds)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${WORK}/home" "HOME=${WORK}/home"
                          "${PROGRAM}" --batch 3 --seeds ${seeds} --loadout Shield,Gunner --duration 15
                          --player-health 15 --jobs 3 --content "${WORK}/content" --csv "${WORK}/${name}.csv"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${name}:\n${out}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${code}\n${out}${err}")
  endif()
  # The first ranked row of the table.
  string(REGEX MATCH "\n1 +([A-Za-z]+) " first "${out}")
  set(${name}_first "${CMAKE_MATCH_1}" PARENT_SCOPE)
  file(STRINGS "${WORK}/${name}.csv" lines)
  list(LENGTH lines count)
  if(NOT count EQUAL 7)
    message(FATAL_ERROR "${name}.csv has ${count} lines, expected a header and 6 rows:\n${lines}")
  endif()
  list(GET lines 0 header)
  if(NOT header MATCHES "^seed,loadout,alive_seconds,died,kills,level,coins")
    message(FATAL_ERROR "${name}.csv header: ${header}")
  endif()
  list(SUBLIST lines 1 -1 rows)
  foreach(row IN LISTS rows)
    if(NOT row MATCHES "^[0-9]+,(Shield|Gunner),[0-9.]+,[01],[0-9]+,[0-9]+,[0-9]+")
      message(FATAL_ERROR "${name}.csv row: ${row}")
    endif()
  endforeach()
endfunction()

batch(low 1..3)
batch(high 4..6)
if(NOT low_first STREQUAL "Gunner" OR NOT high_first STREQUAL "Gunner")
  message(FATAL_ERROR "the ranking is not stable: seeds 1..3 put '${low_first}' first, seeds 4..6 '${high_first}'")
endif()
if(EXISTS "${WORK}/home/arena")
  message(FATAL_ERROR "a batch run wrote into the player's own data folder")
endif()
file(REMOVE_RECURSE "${WORK}")
