# The autopilot plays the real program headless on fixed seeds, twice, on one fresh data folder:
#  1. 240 game seconds: it kills, levels up at least three times through the level-up window and
#     opens a chest;
#  2. with the player made weak (1 hit point) for 240 s: it dies, the end-of-run window shows, the
#     bot restarts into a fresh run.
# Afterwards the stored player record holds the coins and kills of both runs.
# Arguments: -DPROGRAM=<stickman-arena> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(data "${WORK}/data")

function(play name)
  execute_process(COMMAND "${PROGRAM}" --headless --autopilot --seed ${seed} --quiet --data-dir "${data}"
                          --summary "${WORK}/${name}.json" ${ARGN}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message(STATUS "${name}: ${out}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${code}\n${out}${err}")
  endif()
  file(READ "${WORK}/${name}.json" json)
  set(${name} "${json}" PARENT_SCOPE)
endfunction()

# field(<out> <json> <key>): the summary's value, failing when it is missing.
function(field out json key)
  string(JSON value ERROR_VARIABLE error GET "${json}" "${key}")
  if(error)
    message(FATAL_ERROR "summary lacks '${key}': ${error}\n${json}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# expect(<message> <condition>...): fails with the message unless the condition holds.
function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${what}")
  endif()
endfunction()

# The stored record: the preference file maps "PlayerData" to the record's JSON text.
function(stored_record coins kills)
  file(READ "${data}/preferences.json" prefs)
  string(JSON record GET "${prefs}" "PlayerData")
  string(JSON c GET "${record}" "coins")
  string(JSON k GET "${record}" "enemiesKilled")
  set(${coins} "${c}" PARENT_SCOPE)
  set(${kills} "${k}" PARENT_SCOPE)
endfunction()

# The seed of each play. A seeded run is chaotic (the build's own rounding changes its course), and
# the bot can keep even a one-hit-point player untouched for minutes on some seeds.
set(seed 1)

# --- 1: a long run --------------------------------------------------------------------------------
play(long --duration 240)
field(seconds "${long}" game_seconds)
field(kills1 "${long}" kills)
field(coins1 "${long}" coins_run)
field(levelups "${long}" levelups)
field(level "${long}" level)
field(chests "${long}" chests_opened)
field(has_chests "${long}" run_has_chests)
field(frames "${long}" frames)
field(alive "${long}" alive_seconds)
field(median "${long}" sim_ms_median)
field(p99 "${long}" sim_ms_p99)
field(max_enemies "${long}" max_live_enemies)
expect("the run lasted ${seconds} s instead of 240" seconds GREATER_EQUAL 239.9)
expect("ran ${frames} frames; 240 s at 1/60 s are 14400" frames EQUAL 14400)
expect("no kills" kills1 GREATER 0)
# The starting pistol fights from the first second: its kills are credited to it by name.
field(by_weapon "${long}" kills_by_weapon)
string(JSON pistol_kills ERROR_VARIABLE no_pistol GET "${by_weapon}" "Pistol")
expect("kills_by_weapon credits no kill to the starting Pistol: ${by_weapon}" NOT no_pistol AND pistol_kills GREATER 0)
expect("kills by weapon add up to more than the ${kills1} kills: ${by_weapon}" pistol_kills LESS_EQUAL kills1)
expect("${levelups} level-ups through the level-up window, expected at least 3" levelups GREATER_EQUAL 3)
expect("level ${level} after ${levelups} level-ups" level GREATER 1)
expect("no enemies were ever alive" max_enemies GREATER 0)
expect("alive ${alive} s, more than the run's 240 s" alive LESS_EQUAL 240)
expect("frame times: median ${median} ms above the 99th percentile ${p99} ms" median LESS_EQUAL ${p99})
expect("the run scene has no loot chest template" has_chests)
expect("no chest was opened" chests GREATER 0)
stored_record(stored_coins stored_kills)
expect("stored kills ${stored_kills}, the run made ${kills1}" stored_kills EQUAL kills1)
expect("stored coins ${stored_coins}, the run earned ${coins1}" stored_coins EQUAL coins1)

# --- 2: a weak player dies and the bot restarts -----------------------------------------------------
set(seed 3)
play(weak --duration 240 --player-health 1)
field(deaths "${weak}" deaths)
field(shown "${weak}" final_window_shown)
field(runs "${weak}" runs)
field(kills2 "${weak}" kills)
field(coins2 "${weak}" coins_run)
expect("the weak player did not die" deaths GREATER 0)
expect("the end-of-run window did not show" shown)
expect("${runs} runs: the bot did not restart into a fresh run" runs GREATER_EQUAL 2)
stored_record(stored_coins stored_kills)
math(EXPR total_kills "${kills1} + ${kills2}")
math(EXPR total_coins "${coins1} + ${coins2}")
expect("stored kills ${stored_kills}, both runs made ${total_kills}" stored_kills EQUAL total_kills)
expect("stored coins ${stored_coins}, both runs earned ${total_coins}" stored_coins EQUAL total_coins)
