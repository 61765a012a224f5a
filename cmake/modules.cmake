# md_module(<name> [FOLDERS <subfolder>...] [DEPS <module>...] [LIBS <target>...])
# Builds the .cpp files of the calling folder, and of the subfolders named in FOLDERS, into
# the static library md_<name> (other subfolders are not looked at). DEPS names other
# modules, LIBS other link targets.
function(md_module name)
  cmake_parse_arguments(M "" "" "FOLDERS;DEPS;LIBS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(f ${M_FOLDERS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${f}/*.cpp)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  set(deps)
  foreach(d ${M_DEPS})
    list(APPEND deps md_${d})
  endforeach()
  add_library(md_${name} STATIC ${srcs})
  target_link_libraries(md_${name} PUBLIC md_options ${deps} ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY MD_MODULES md_${name})
endfunction()

# md_test(<name> [DEPS <module>...] [LIBS <target>...] [E2E])
# Builds the .cpp files of the calling test folder into test_<name>, linked with
# GoogleTest and the named modules, and registers every test case with ctest.
# E2E tests also get MD_BINARY, the path of the real program, and depend on it.
function(md_test name)
  cmake_parse_arguments(M "E2E" "" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(deps)
  foreach(d ${M_DEPS})
    list(APPEND deps md_${d})
  endforeach()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE md_options ${deps} ${M_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    MD_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  if(M_E2E)
    add_dependencies(test_${name} mivora-dedadiza)
    target_compile_definitions(test_${name} PRIVATE
      MD_BINARY="$<TARGET_FILE:mivora-dedadiza>")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
