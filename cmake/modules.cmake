include(GoogleTest)

# coachline_library(NAME <target> [DEPS <targets...>])
# A static library of every .cpp in the calling folder; the repository root is the include root.
# A library links only libraries configured before it (COACHLINE_MODULES is in dependency order), so
# the libraries cannot form a cycle; cmake/layers.cmake checks its includes against what it links.
function(coachline_library)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^(engine|game)_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${ARG_NAME} links ${dep}, which is not configured before it: "
        "a library links only the ones listed before it in COACHLINE_MODULES")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY COACHLINE_LIBRARY_FOLDERS "${folder}=${ARG_NAME}")
endfunction()

# coachline_test(NAME <target> [DEPS <targets...>])
# One GoogleTest program of every .cpp in the calling folder, registered with ctest.
function(coachline_test)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_definitions(${ARG_NAME} PRIVATE
    COACHLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    COACHLINE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# coachline_bench(NAME <target> [DEPS <targets...>]) builds a Google Benchmark program (never run by the tests).
function(coachline_bench)
  cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${ARG_NAME} PRIVATE COACHLINE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()
