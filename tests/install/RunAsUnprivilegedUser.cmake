# cmake -DPROGRAM=... -DFILTER=... -P RunAsUnprivilegedUser.cmake
# Runs the GoogleTest cases FILTER of PROGRAM as an ordinary user, so a case
# about file permissions means the same under root (which may write anywhere)
# as for the user it is written for. Under root the cases run as "nobody"
# through setpriv; a case that skips itself counts as a failure.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(run ${PROGRAM} --gtest_filter=${FILTER})
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv REQUIRED)
  set(run ${SETPRIV} --reuid=nobody --regid=nogroup --clear-groups ${run})
endif()
execute_process(COMMAND ${run} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the cases failed as user ${uid} (${rc})")
endif()
if(out MATCHES "SKIPPED" OR NOT out MATCHES "PASSED")
  message(FATAL_ERROR "the cases did not run as an ordinary user")
endif()
