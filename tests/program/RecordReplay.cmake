# A recorded run plays back to the same figures: a 60-second headless run with the autopilot's taps
# and drags (fed through the input like a person's) is recorded, then replayed without the autopilot;
# the two summaries agree in every field but the frame timings. The replay leaves the stored record
# alone. Damaged replay files are refused with status 2 and a message naming the fault.
# Arguments: -DPROGRAM=<stickman-arena> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# run(<expected status> <output variable> <flags>...)
function(run expected out)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code EQUAL expected)
    message(FATAL_ERROR "${ARGN}: exit status ${code}, expected ${expected}\n${stdout}${stderr}")
  endif()
  set(${out} "${stdout}${stderr}" PARENT_SCOPE)
endfunction()

# The summary without its timings.
function(figures out file)
  file(READ "${file}" json)
  string(JSON json REMOVE "${json}" sim_ms_median)
  string(JSON json REMOVE "${json}" sim_ms_p99)
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

run(0 recorded --headless --autopilot --seed 4 --duration 60 --quiet --data-dir "${WORK}/data"
    --record "${WORK}/run.jsonl" --summary "${WORK}/recorded.json")
file(READ "${WORK}/data/preferences.json" stored_before)
run(0 replayed --headless --replay "${WORK}/run.jsonl" --quiet --summary "${WORK}/replayed.json")
figures(a "${WORK}/recorded.json")
figures(b "${WORK}/replayed.json")
message(STATUS "recorded: ${a}")
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the replay's figures differ from the recorded run's:\n${a}\n${b}")
endif()
string(JSON kills GET "${a}" kills)
string(JSON frames GET "${a}" frames)
if(kills EQUAL 0 OR NOT frames EQUAL 3600)
  message(FATAL_ERROR "the recorded run is not a real run: ${kills} kills, ${frames} frames")
endif()
file(READ "${WORK}/data/preferences.json" stored_after)
if(NOT stored_before STREQUAL stored_after)
  message(FATAL_ERROR "the replay changed the stored record:\n${stored_before}\n${stored_after}")
endif()

# Damaged files: cut short (no end line), not a replay at all, missing.
file(READ "${WORK}/run.jsonl" text)
string(FIND "${text}" "\n{\"end\":" at REVERSE)
math(EXPR at "${at} + 1")
string(SUBSTRING "${text}" 0 ${at} cut)
file(WRITE "${WORK}/cut.jsonl" "${cut}")
file(WRITE "${WORK}/other.jsonl" "{\"hello\": 1}\n")
foreach(case "cut.jsonl|the file is truncated: it stops after 3600 frames without its end line"
             "other.jsonl|line 1: not a replay file" "missing.jsonl|cannot be read")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 expected)
  run(2 out --headless --replay "${WORK}/${name}")
  string(FIND "${out}" "replay file '${WORK}/${name}': ${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: the message lacks '${expected}':\n${out}")
  endif()
endforeach()
