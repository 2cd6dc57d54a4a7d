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

# The heavy headers every translation unit of ours reads. A precompiled copy
# per target saves parsing them once per unity batch.
set(LUNVEX_PCH_HEADERS
    <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional>
    <set> <string> <string_view> <unordered_map> <utility> <variant> <vector>)

# lunvex_pch(<target> [headers...]): the standard set plus the given headers.
# The headers are chosen when the configure ends (lunvex_pch_finish).
function(lunvex_pch target)
  set_property(GLOBAL APPEND PROPERTY LUNVEX_OWN_TARGETS ${target})
  if(LUNVEX_PCH)
    set_property(TARGET ${target} PROPERTY LUNVEX_PCH_EXTRA "${ARGN}")
    set_property(GLOBAL APPEND PROPERTY LUNVEX_PCH_TARGETS ${target})
  endif()
endfunction()

# A precompiled copy of the standard set plus the given headers, the
# target's own.
function(lunvex_pch_own target)
  # C++ only: a target may hold C sources too.
  set(headers)
  foreach(header ${LUNVEX_PCH_HEADERS} ${ARGN})
    string(REPLACE ">" "$<ANGLE-R>" header "${header}")
    list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# lunvex_pch_finish(): gives every target of lunvex_pch its precompiled
# header. The libraries with the standard set, and the test programs with it
# and GoogleTest, share one copy per kind of flags instead of building one
# each (a copy costs 3-10 s, about 40 of them per build): clang and GCC take a
# copy made with fewer macros and include folders, but not one made for other
# code generation (position-independent executables, coverage feedback, the
# SSE flags of GTK's and WebKit's pkg-config), so those make the kinds. GCC
# warns (-Winvalid-pch) when it cannot use a copy, so a mismatch fails the
# build that treats warnings as errors.
function(lunvex_pch_finish)
  get_property(targets GLOBAL PROPERTY LUNVEX_PCH_TARGETS)
  set(shared OFF)
  if(CMAKE_CXX_COMPILER_ID MATCHES "^(Clang|GNU)$")
    set(shared ON)
  endif()
  foreach(target ${targets})
    get_target_property(extra ${target} LUNVEX_PCH_EXTRA)
    if(NOT extra)
      set(extra)
    endif()
    get_target_property(type ${target} TYPE)
    set(kind)
    if(shared AND "${extra}" STREQUAL "" AND NOT type STREQUAL "EXECUTABLE")
      set(kind library)
    elseif(shared AND "${extra}" STREQUAL "<gtest/gtest.h>" AND type STREQUAL "EXECUTABLE")
      set(kind test)
    endif()
    if(NOT kind)
      lunvex_pch_own(${target} ${extra})
      continue()
    endif()
    get_target_property(options ${target} COMPILE_OPTIONS)
    if("-fsanitize=fuzzer-no-link" IN_LIST options)
      string(APPEND kind _coverage)
    endif()
    if(kind MATCHES "^library" AND "-O0" IN_LIST options)
      string(APPEND kind _O0)
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    foreach(gtk PkgConfig::GTKMM PkgConfig::ADWAITA PkgConfig::GTK4X11 PkgConfig::WEBKIT)
      if(gtk IN_LIST libs)
        string(APPEND kind _gtk)
        break()
      endif()
    endforeach()
    set(owner lunvex_pch_${kind})
    if(NOT TARGET ${owner})
      # A library of one empty source whose flags are those of the kind.
      add_library(${owner} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PchOwner.cpp)
      target_link_libraries(${owner} PRIVATE PkgConfig::GLIB)
      if(kind MATCHES "^test")
        set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${owner} PRIVATE -fPIE -O0 -g1)
        target_link_libraries(${owner} PRIVATE GTest::gtest)
      endif()
      if(kind MATCHES "_O0")
        target_compile_options(${owner} PRIVATE -O0)
      endif()
      if(kind MATCHES "_coverage")
        target_compile_options(${owner} PRIVATE -fsanitize=fuzzer-no-link)
      endif()
      if(kind MATCHES "_gtk")
        target_link_libraries(${owner} PRIVATE PkgConfig::GTKMM)
      endif()
      if(kind MATCHES "^test")
        lunvex_pch_own(${owner} <gtest/gtest.h>)
      else()
        lunvex_pch_own(${owner})
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()

# lunvex_library(<name> STATIC|SHARED|OBJECT <dirs...> [PCH <headers...>])
# A library of every source below <dirs>, with the precompiled headers.
function(lunvex_library name kind)
  cmake_parse_arguments(L "" "" "PCH" ${ARGN})
  lunvex_sources(sources ${L_UNPARSED_ARGUMENTS})
  add_library(${name} ${kind} ${sources})
  lunvex_pch(${name} ${L_PCH})
endfunction()

# lunvex_labels(<var> <file>): the labels a test file picks with a comment line
#     // ctest-labels: unit concurrency
# (default "unit"). Each "gui" suite runs on an X server of its own
# (tests/support/with-display).
function(lunvex_labels var src)
  file(STRINGS ${src} label_line REGEX "ctest-labels:" LIMIT_COUNT 1)
  set(labels unit)
  if(label_line)
    string(REGEX REPLACE ".*ctest-labels:[ ]*" "" labels "${label_line}")
    string(STRIP "${labels}" labels)
    string(REGEX REPLACE "[ ]+" ";" labels "${labels}")
  endif()
  set(${var} ${labels} PARENT_SCOPE)
endfunction()

# lunvex_wanted(<var> <labels>): whether this build runs tests with these labels.
# A sanitizer build keeps only its own: "concurrency" for thread; every test
# for address (GTK and WebKit run uninstrumented inside).
function(lunvex_wanted var)
  set(wanted TRUE)
  if(LUNVEX_SANITIZE STREQUAL "thread" AND NOT "concurrency" IN_LIST ARGN)
    set(wanted FALSE)
  endif()
  if(LUNVEX_SANITIZE STREQUAL "address" AND "no-asan" IN_LIST ARGN)
    set(wanted FALSE)
  endif()
  set(${var} ${wanted} PARENT_SCOPE)
endfunction()

# lunvex_add_tests(<folder> LIBS <libs...> [EXCLUDE <subfolders...>] [TSAN_LIBS <libs...>])
# Every *_test.cpp below <folder> goes into one test program named after the
# folder (tests/app/feeds -> app_feeds_tests). Each GoogleTest suite becomes
# one CTest test "<program>.<Suite>" with the labels of its file, so
# `ctest -L unit` and `ctest -R <Suite>` pick single suites and run them in
# parallel. A last test checks that every suite the program lists was
# registered (a suite the scan missed would otherwise never run). EXCLUDE
# leaves out subfolders that are areas of their own.
function(lunvex_add_tests folder)
  cmake_parse_arguments(T "" "" "LIBS;EXCLUDE;TSAN_LIBS" ${ARGN})
  # The ThreadSanitizer build holds only the concurrency tests: TSAN_LIBS
  # names what those need, so that build skips the area's other libraries.
  if(LUNVEX_SANITIZE STREQUAL "thread" AND T_TSAN_LIBS)
    set(T_LIBS ${T_TSAN_LIBS})
  endif()
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  foreach(sub ${T_EXCLUDE})
    list(FILTER tests EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${sub}/")
  endforeach()
  list(SORT tests)
  string(REPLACE "/" "_" area "${folder}")
  set(program ${area}_tests)
  set(sources)
  set(suites)
  foreach(src ${tests})
    lunvex_labels(labels ${src})
    lunvex_wanted(wanted ${labels})
    if(NOT wanted)
      continue()
    endif()
    list(APPEND sources ${src})
    # "// ctest-asan-options: <flags>" sets AddressSanitizer flags for the
    # file's suites (memory-growth tests need the quarantine off).
    set(asan_options)
    if(LUNVEX_SANITIZE STREQUAL "address")
      file(STRINGS ${src} asan_line REGEX "ctest-asan-options:" LIMIT_COUNT 1)
      if(asan_line)
        string(REGEX REPLACE ".*ctest-asan-options:[ ]*" "" asan_options "${asan_line}")
        string(STRIP "${asan_options}" asan_options)
      endif()
    endif()
    file(STRINGS ${src} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*,")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*([A-Z_]+)[ \t]*\\([ \t]*([A-Za-z_][A-Za-z0-9_]*).*" "\\1;\\2" pair "${line}")
      list(GET pair 0 kind)
      list(GET pair 1 suite)
      if(kind STREQUAL "TEST_P")
        set(pattern "*/${suite}.*")
      elseif(kind MATCHES "^TYPED_TEST")
        set(pattern "${suite}/*.*:*/${suite}/*.*")
      else()
        set(pattern "${suite}.*")
      endif()
      if(NOT suite IN_LIST suites)
        list(APPEND suites ${suite})
        set(filter_${suite} ${pattern})
        set(labels_${suite} ${labels})
        set(asan_${suite} "${asan_options}")
      else()
        if(NOT pattern IN_LIST filter_${suite})
          list(APPEND filter_${suite} ${pattern})
        endif()
        list(APPEND labels_${suite} ${labels})
        list(REMOVE_DUPLICATES labels_${suite})
      endif()
    endforeach()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${program} ${sources} $<TARGET_OBJECTS:lunvex_sanitizer_defaults>)
  # Test programs themselves need no optimiser: it halves their build time,
  # and the code they exercise is optimised in its own library.
  target_compile_options(${program} PRIVATE -O0 -g1)
  target_link_libraries(${program} PRIVATE ${T_LIBS} lunvex_testsupport GTest::gtest)
  set_property(GLOBAL APPEND PROPERTY LUNVEX_TEST_PROGRAMS ${program})
  lunvex_pch(${program} <gtest/gtest.h>)
  set(all_labels)
  foreach(suite ${suites})
    string(REPLACE ";" ":" filter "${filter_${suite}}")
    set(environment "LUNVEX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    if("gui" IN_LIST labels_${suite})
      # Each gui suite gets an X server of its own, so they run side by side.
      # GL stays off: the cairo renderer needs none, and the GL driver's
      # allocations would reach the leak check from an unloaded module.
      add_test(NAME ${area}.${suite}
               COMMAND ${CMAKE_SOURCE_DIR}/tests/support/with-display $<TARGET_FILE:${program}>
                       --gtest_filter=${filter})
      list(APPEND environment "GDK_DEBUG=gl-disable"
           "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/gui-leaks.supp")
    else()
      add_test(NAME ${area}.${suite} COMMAND ${program} --gtest_filter=${filter})
    endif()
    if(asan_${suite})
      list(APPEND environment "ASAN_OPTIONS=${asan_${suite}}")
    endif()
    set_tests_properties(${area}.${suite} PROPERTIES LABELS "${labels_${suite}}" TIMEOUT 300
        ENVIRONMENT "${environment}")
    list(APPEND all_labels ${labels_${suite}})
  endforeach()
  list(REMOVE_DUPLICATES all_labels)
  add_test(NAME ${area}.EverySuiteRegistered
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> "-DSUITES=${suites}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckSuites.cmake)
  set_tests_properties(${area}.EverySuiteRegistered PROPERTIES LABELS "${all_labels}")
endfunction()

# lunvex_add_fuzzers(<folder> LIBS <libs...> [COVER <targets...>])
# Every *_fuzz.cpp below <folder> defines LLVMFuzzerTestOneInput. Its corpus
# of small real inputs is tests/fuzz/corpus/<name>/ (name: the path under
# tests/ with "/" as "_"). With clang's AddressSanitizer build it becomes a
# libFuzzer program that fuzzes from that corpus for LUNVEX_FUZZ_SECONDS with
# coverage feedback (new inputs go to the build folder, never the corpus);
# elsewhere the replay driver runs every corpus file once as a regression test.
# COVER names the libraries whose code the targets exercise (default: LIBS):
# only they get libFuzzer's coverage feedback (lunvex_fuzz_coverage), the
# test programs and the other libraries of that build compile without it.
function(lunvex_add_fuzzers folder)
  cmake_parse_arguments(T "" "" "LIBS;COVER" ${ARGN})
  if(NOT T_COVER)
    set(T_COVER ${T_LIBS})
  endif()
  if(LUNVEX_SANITIZE STREQUAL "thread")
    return()
  endif()
  file(GLOB_RECURSE fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_fuzz.cpp)
  foreach(src ${fuzzers})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${src})
    string(REGEX REPLACE "\\.cpp$" "" name "${rel}")
    string(REPLACE "/" "_" name "${name}")
    set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
    if(LUNVEX_LIBFUZZER)
      add_executable(${name} ${src} $<TARGET_OBJECTS:lunvex_sanitizer_defaults>)
      target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
      target_link_options(${name} PRIVATE -fsanitize=fuzzer)
      set_property(GLOBAL APPEND PROPERTY LUNVEX_FUZZ_COVERED ${T_COVER})
      target_link_libraries(${name} PRIVATE ${T_LIBS})
      add_test(NAME ${name}
               COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DCORPUS=${corpus}
                       -DWORK=${CMAKE_CURRENT_BINARY_DIR}/fuzz-work/${name}
                       -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
      set_tests_properties(${name} PROPERTIES LABELS "fuzz" TIMEOUT 600)
    else()
      add_executable(${name} ${src} ${CMAKE_SOURCE_DIR}/tests/support/FuzzReplay.cpp $<TARGET_OBJECTS:lunvex_sanitizer_defaults>)
      target_link_libraries(${name} PRIVATE ${T_LIBS})
      add_test(NAME ${name} COMMAND ${name} ${corpus})
      set_tests_properties(${name} PROPERTIES LABELS "fuzz;replay" TIMEOUT 300)
    endif()
    set_property(GLOBAL APPEND PROPERTY LUNVEX_TEST_PROGRAMS ${name})
    # A fuzz source is one translation unit on its own: its file-local helpers
    # need no unique names.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endforeach()
endfunction()

# lunvex_fuzz_coverage(): after every lunvex_add_fuzzers, instruments the
# libraries they named for coverage feedback. The other libraries of that
# build compile without the optimiser (LUNVEX_UNFUZZED_OPT): only the fuzzers
# gain from faster code there, the tests spend their time in GLib, SQLite,
# GTK and waiting (measured: the platform library's batches compiled 41%
# faster at -O0, and its tests took the same CPU time).
set(LUNVEX_UNFUZZED_OPT "-O0" CACHE STRING
    "Optimisation of the AddressSanitizer build's libraries that no fuzz target exercises")
function(lunvex_fuzz_coverage)
  get_property(covered GLOBAL PROPERTY LUNVEX_FUZZ_COVERED)
  list(REMOVE_DUPLICATES covered)
  foreach(target ${covered})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  if(NOT LUNVEX_LIBFUZZER OR LUNVEX_UNFUZZED_OPT STREQUAL "")
    return()
  endif()
  get_property(own GLOBAL PROPERTY LUNVEX_OWN_TARGETS)
  foreach(target ${own})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE" AND NOT target IN_LIST covered)
      target_compile_options(${target} PRIVATE ${LUNVEX_UNFUZZED_OPT})
    endif()
  endforeach()
endfunction()
