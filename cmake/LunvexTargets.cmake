# Helpers that keep the per-folder CMake files short.

# lunvex_sources(<var> <dir>...): every .cpp/.c below the given folders.
function(lunvex_sources var)
  set(result)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND result ${found})
  endforeach()
  set(${var} ${result} PARENT_SCOPE)
endfunction()

# lunvex_add_tests(<folder> LIBS <libs...>)
# Every *_test.cpp below <folder> becomes one test program. A test file picks
# its CTest labels with a comment line such as
#     // ctest-labels: unit concurrency
# (default "unit"). "gui" tests run under xvfb-run (see scripts/test).
# In a sanitizer build only the tests with the matching label are added.
function(lunvex_add_tests folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  foreach(src ${tests})
    file(STRINGS ${src} label_line REGEX "ctest-labels:" LIMIT_COUNT 1)
    set(labels unit)
    if(label_line)
      string(REGEX REPLACE ".*ctest-labels:[ ]*" "" labels "${label_line}")
      string(REPLACE " " ";" labels "${labels}")
    endif()
    if(LUNVEX_SANITIZE STREQUAL "thread" AND NOT "concurrency" IN_LIST labels)
      continue()
    endif()
    if(LUNVEX_SANITIZE STREQUAL "address" AND NOT "asan" IN_LIST labels AND NOT "fuzz" IN_LIST labels)
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
    string(REGEX REPLACE "\\.cpp$" "" name "${rel}")
    string(REPLACE "/" "_" name "${name}")
    if(TARGET ${name})
      continue()  # already added by a more specific folder's line
    endif()
    add_executable(${name} ${src})
    if(LUNVEX_SANITIZE STREQUAL "")
      # Test programs themselves need no optimiser: it halves their build time.
      target_compile_options(${name} PRIVATE -O0 -g1)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} lunvex_testsupport GTest::gtest)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 300
        ENVIRONMENT "LUNVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()

# lunvex_add_fuzzers(<folder> LIBS <libs...>)
# Every *_fuzz.cpp below <folder> defines LLVMFuzzerTestOneInput and becomes a
# test labelled "fuzz" that runs the stand-alone driver for a few seconds over
# the seed files in <same name>.seeds/ when that folder exists.
function(lunvex_add_fuzzers folder)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_fuzz.cpp)
  foreach(src ${fuzzers})
    if(LUNVEX_SANITIZE STREQUAL "thread")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
    string(REGEX REPLACE "\\.cpp$" "" name "${rel}")
    string(REPLACE "/" "_" name "${name}")
    add_executable(${name} ${src} ${CMAKE_SOURCE_DIR}/tests/support/FuzzMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS})
    string(REGEX REPLACE "\\.cpp$" ".seeds" seeddir "${src}")
    set(seeds)
    if(IS_DIRECTORY ${seeddir})
      file(GLOB seeds ${seeddir}/*)
    endif()
    add_test(NAME ${name} COMMAND ${name} ${seeds})
    set_tests_properties(${name} PROPERTIES LABELS "fuzz" TIMEOUT 120)
  endforeach()
endfunction()
