# The five kinds of target in this tree. Each takes its sources from the folder that declares it:
#
#   win/     is compiled for Windows only;
#   native/  (never under src/) for the native builds only;
#   the rest for both.
#
# USES names targets and libraries; WINDOWS and NATIVE add more for that platform alone.
include(GoogleTest)

function(kest_add_folders)
  foreach(pattern IN LISTS ARGN)
    file(GLOB lists CONFIGURE_DEPENDS ${pattern}/CMakeLists.txt)
    foreach(list IN LISTS lists)
      cmake_path(GET list PARENT_PATH folder)
      add_subdirectory(${folder})
    endforeach()
  endforeach()
endfunction()

# Sets `sources` and `uses` in the calling function.
macro(_kest_gather)
  cmake_parse_arguments(arg "DESKTOP" "TIMEOUT" "USES;WINDOWS;NATIVE;WINE_ENVIRONMENT" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "(^|/)native/")
    set(uses ${arg_USES} ${arg_WINDOWS})
  else()
    list(FILTER sources EXCLUDE REGEX "(^|/)win/")
    set(uses ${arg_USES} ${arg_NATIVE})
  endif()
endmacro()

function(_kest_library name include_root sources uses)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${include_root})
  target_link_libraries(${name} ${scope} ${uses})
endfunction()

# A folder of src/. Natively, the doubles in tests/support/native/<name>/ take the place of its win/ half.
function(kest_module name)
  _kest_gather(${ARGN})
  if(NOT WIN32)
    file(GLOB doubles CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/native/${name}/*.cpp)
    list(APPEND sources ${doubles})
  endif()
  _kest_library(${name} ${PROJECT_SOURCE_DIR}/src "${sources}" "${uses}")
  if(doubles)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  endif()
endfunction()

# A folder of tests/support/: fixtures and writers, included as "support/<folder>/...".
function(kest_test_support name)
  _kest_gather(${ARGN})
  _kest_library(${name} ${PROJECT_SOURCE_DIR}/tests "${sources}" "${uses}")
endfunction()

function(_kest_test_program name program sources uses label timeout)
  if(NOT sources)
    return()
  endif()
  add_executable(${program} ${sources})
  target_link_libraries(${program} PRIVATE ${uses} test_main)
  set(environment)
  if(WIN32)
    # Never in ~/.wine: scripts/wine-tool runs them in the session of the script that runs ctest, or in one of its own.
    set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-tool)
    if(arg_WINE_ENVIRONMENT)
      set(environment ENVIRONMENT "${arg_WINE_ENVIRONMENT}")
    endif()
  endif()
  add_dependencies(${name}_tests ${program})
  gtest_discover_tests(${program} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${timeout} LABELS ${label} ${environment})
endfunction()

# The tests of one module, named "<name>.Suite.Case" and built by the target <name>_tests. Those in win/ (with
# DESKTOP, all of them) may open windows, take the keyboard or play sound, so each has a desktop to itself while it runs.
# WINE_ENVIRONMENT sets variables of the host for the programs run under Wine, and so for what they start.
function(kest_tests name)
  _kest_gather(${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(desktop_sources ${sources})
  if(WIN32 AND arg_DESKTOP)
    set(sources)
  else()
    list(FILTER desktop_sources INCLUDE REGEX "(^|/)win/")
    list(FILTER sources EXCLUDE REGEX "(^|/)win/")
  endif()
  add_custom_target(${name}_tests)
  _kest_test_program(${name} ${name}_test "${sources}" "${uses}" plain ${arg_TIMEOUT})
  _kest_test_program(${name} ${name}_desktop_test "${desktop_sources}" "${uses}" desktop ${arg_TIMEOUT})
endfunction()

# The benchmarks of one module. They run natively; put those that need Windows in win/.
add_custom_target(benchmarks)
function(kest_benchmarks name)
  _kest_gather(${ARGN})
  if(WIN32)
    list(FILTER sources INCLUDE REGEX "(^|/)win/")
  endif()
  if(sources)
    add_executable(${name}_bench EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(${name}_bench PRIVATE ${uses} bench_harness)
    set_target_properties(${name}_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
    add_dependencies(benchmarks ${name}_bench)
  endif()
endfunction()

# A libFuzzer target. Every native build replays its corpus/ folder as the test "fuzz.<name>": the fuzz build with
# libFuzzer itself, which runs each input once and mutates none (-runs=0), the others with a plain main.
add_custom_target(fuzz_tests)
function(kest_fuzzer name)
  if(WIN32)
    return()
  endif()
  _kest_gather(${ARGN})
  add_executable(${name}_fuzz ${sources})
  add_dependencies(fuzz_tests ${name}_fuzz)
  if(KEST_LIBFUZZER)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    # The folder is named in full, since a target may change the working folder before libFuzzer reads the inputs.
    add_test(NAME fuzz.${name} COMMAND ${name}_fuzz -runs=0 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/
                                       ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  else()
    target_link_libraries(${name}_fuzz PRIVATE fuzz_replay)  # First: the fixtures may bring the tests' main along.
    add_test(NAME fuzz.${name} COMMAND ${name}_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  endif()
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 120 LABELS plain)
  target_link_libraries(${name}_fuzz PRIVATE ${uses})
endfunction()
