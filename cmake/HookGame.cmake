# Shared build settings and the helpers every folder uses.

# The program's folder in the build tree: the client is built there and the
# asset maker lays out beside it what the program loads by name.
set(HG_PROGRAM_DIR ${PROJECT_BINARY_DIR}/shell)

set(HG_WARNINGS -Wall -Wextra -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers)

function(hg_options target)
  # Narrow literals are GBK bytes in the program.
  target_compile_options(${target} PRIVATE -fexec-charset=GB18030 -finput-charset=UTF-8 ${HG_WARNINGS})
  if(HG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(HG_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The thread checker cannot share a build with the address checker.
option(HG_TSAN "Build with ThreadSanitizer" OFF)
if(HG_TSAN)
  if(HG_SANITIZE)
    message(FATAL_ERROR "HG_TSAN and HG_SANITIZE exclude each other")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# hg_library(<target> [SOURCES ...] [DEPS ...] [PRIVATE_DEPS ...])
# Without SOURCES, every .cpp of the calling folder (not of its subfolders) is taken.
function(hg_library target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${A_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
  hg_options(${target})
endfunction()

# hg_tests(<target> LABEL <label> [SOURCES ...] [DEPS ...] [ENV ...])
# One test executable per library; every test carries the label of its layer.
function(hg_tests target)
  cmake_parse_arguments(A "" "LABEL" "SOURCES;DEPS;ENV" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_DEPS} GTest::gmock GTest::gtest GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  hg_options(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${A_LABEL})
  # The discovered tests' properties travel as pairs, which would cut a list
  # of variables after its first; a file read after the discovered tests sets
  # the whole list.
  set(env HG_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output ${A_ENV})
  set(env_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${env_file}
       "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT \"${env}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${env_file})
endfunction()

# hg_benchmark(<target> SOURCES ... DEPS ...): a Google Benchmark binary (release build).
function(hg_benchmark target)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  hg_options(${target})
endfunction()
