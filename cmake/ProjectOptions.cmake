# Shared compile settings for the project's own targets (not for third-party code).
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
target_compile_definitions(project_options INTERFACE ARENA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

if(ARENA_SANITIZE)
  # A sanitizer report must fail the run, so undefined behaviour does not recover.
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_compile_options(project_options INTERFACE ${_san})
  target_link_options(project_options INTERFACE ${_san})
endif()

if(ARENA_TSAN)
  # Data races between the main thread and the background jobs fail the run.
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(project_options INTERFACE ${_tsan})
  target_link_options(project_options INTERFACE ${_tsan})
endif()

if(ARENA_FUZZ)
  # Coverage for libFuzzer in every project object; the targets link the fuzzer's main themselves.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -gline-tables-only)
  target_compile_options(project_options INTERFACE ${_fuzz})
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# arena_glob_sources(<out-var> <dir>...) collects the .cpp files of folders, re-globbed on build.
function(arena_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
