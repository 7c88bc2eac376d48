# The tests of a build without the screen (the Windows build): those of the core, the disk layer,
# the text form, the bank map and the command line that call them directly, in one program on
# GoogleTest built from its sources. Tests that run the Linux program are left out; scripts/test.sh compares the
# Windows program's output with the Linux program's instead.
set(googletest_sources /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${googletest_sources} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(test_sources)
foreach(layer core disk textform bankmap cmdline)
  file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*.cpp)
  list(FILTER layer_sources EXCLUDE REGEX ${other_system_files})
  foreach(source ${layer_sources})
    file(STRINGS ${source} runs_program REGEX "shell/program_run\\.h")
    if(NOT runs_program)
      list(APPEND test_sources ${source})
    endif()
  endforeach()
endforeach()
add_executable(sonavel_tests ${test_sources})
target_link_libraries(sonavel_tests PRIVATE sonavel_textform sonavel_bankmap sonavel_disk
  sonavel_cmdline sonavel_core gtest gtest_main)
target_include_directories(sonavel_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(sonavel_tests PRIVATE
  SONAVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  SONAVEL_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME screenless_tests COMMAND sonavel_tests)
