cmake_minimum_required(VERSION 3.25)
# Runs one libFuzzer program from its committed corpus for LUNVEX_FUZZ_SECONDS
# (default 5). New inputs go to a work folder in the build tree, crash inputs
# beside it; a crash, a leak or a sanitizer report fails the test.
# -DPROGRAM=<fuzzer> -DCORPUS=<committed corpus> -DWORK=<work folder>
set(seconds $ENV{LUNVEX_FUZZ_SECONDS})
if(NOT seconds)
  set(seconds 5)
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus)
execute_process(
  COMMAND ${PROGRAM} -max_total_time=${seconds} -timeout=25 -rss_limit_mb=2048 -max_len=65536
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}/corpus ${CORPUS}
  RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
# The final status line carries the coverage ("cov:") and feature counts.
string(REGEX MATCH "#[0-9]+[ \t]+DONE[ \t]+cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9A-Za-z]+" line "${log}")
if(NOT line)
  string(REGEX MATCHALL "cov: [0-9]+ ft: [0-9]+" counts "${log}")
  list(LENGTH counts n)
  if(n GREATER 0)
    math(EXPR last "${n} - 1")
    list(GET counts ${last} line)
  endif()
endif()
get_filename_component(name ${PROGRAM} NAME)
message(STATUS "${name}: ${line}")
if(NOT rc EQUAL 0)
  message("${log}")
  message(FATAL_ERROR "fuzzer failed (${rc}); inputs in ${WORK}")
endif()
