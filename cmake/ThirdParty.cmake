# The Debian libraries the engine wraps, found once for the whole tree (benchmarks compare the
# engine against them directly, so their targets are global).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
find_package(box2d CONFIG REQUIRED GLOBAL)
find_package(nlohmann_json CONFIG REQUIRED GLOBAL)

# Recast/Detour ship neither a CMake config nor a pkg-config file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(arena_recast INTERFACE)
add_library(arena::recast ALIAS arena_recast)
target_include_directories(arena_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(arena_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
