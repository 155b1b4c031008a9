# Every library comes from a Debian package installed by scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# libstb.so holds the implementations: define no *_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# Debian's BulletConfig.cmake carries broken relative paths: use module mode.
find_package(Bullet REQUIRED MODULE)
add_library(coachline_bullet INTERFACE)
target_include_directories(coachline_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(coachline_bullet INTERFACE ${BULLET_LIBRARIES})

# tweeny ships headers only, with no CMake or pkg-config file.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h PATHS /usr/include REQUIRED)
add_library(coachline_tweeny INTERFACE)
target_include_directories(coachline_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
