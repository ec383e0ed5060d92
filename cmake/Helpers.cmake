# Adds every direct subfolder of the current source folder that has a CMakeLists.txt,
# so a new module or tool needs no edit here.
function(stacknest_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# One GoogleTest executable per test folder: test_<folder>, from every .cpp in it. It finds the
# files it reads through the two trees compiled in (tests/TestPaths.h).
function(stacknest_test_folder folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name ${folder})
  add_executable(test_${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/MissingLines.cpp)
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(test_${name} PRIVATE STACKNEST_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    STACKNEST_TEST_BUILD_DIR="${PROJECT_BINARY_DIR}")
  stacknest_warnings(test_${name})
  gtest_discover_tests(test_${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# Gives target an include root of its own that holds only src/<folder> (a link named after it), so
# "<folder>/..." is all that target exposes: a target sees the folders it links and no others.
function(stacknest_include_root target folder dir)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# One game folder, src/<folder>, as the library stacknest_<folder>. USES names the game folders it
# may include, each below it in the order docs/architecture.md gives; an include of any other
# folder does not compile. The engine and the rules library are open to every folder.
function(stacknest_game_folder folder)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(target stacknest_${folder})
  add_library(${target} STATIC ${sources})
  stacknest_include_root(${target} ${folder} ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  list(TRANSFORM ARG_USES PREPEND stacknest_)
  target_link_libraries(${target} PUBLIC stacknest_engine stacknest_rules PRIVATE ${ARG_USES})
  stacknest_warnings(${target})
endfunction()
