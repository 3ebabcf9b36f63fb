# cmake -DPROGRAM=... -DFILTER=... [-DBESIDE=name|name...] -P RunAsUnprivilegedUser.cmake
# Runs the GoogleTest cases FILTER of PROGRAM as an ordinary user, so a case
# about file permissions means the same under root (which may write anywhere)
# as for the user it is written for. Under root the cases run as "nobody"
# through setpriv, from a copy of the program in a folder that user may
# enter (the checkout may lie in root's home), with copies of the files named
# in BESIDE that the program finds beside itself. A case that skips itself
# counts as a failure, and so does a filter that runs no case at all (a
# renamed case would otherwise pass unnoticed).
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(program ${PROGRAM})
set(scratch "")
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv REQUIRED)
  string(RANDOM LENGTH 8 tag)
  set(scratch /tmp/kestrix-as-user-${tag})
  file(MAKE_DIRECTORY ${scratch})
  file(CHMOD ${scratch} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  string(REPLACE "|" ";" beside "${BESIDE}")
  get_filename_component(folder ${PROGRAM} DIRECTORY)
  list(TRANSFORM beside PREPEND ${folder}/)
  file(COPY ${PROGRAM} ${beside} DESTINATION ${scratch}
       FILE_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
  get_filename_component(name ${PROGRAM} NAME)
  # Without root's runtime folder, which that user may not enter: a window
  # test makes one of its own.
  set(program ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR
              ${SETPRIV} --reuid=nobody --regid=nogroup --clear-groups ${scratch}/${name})
endif()
execute_process(COMMAND ${program} --gtest_filter=${FILTER}
                WORKING_DIRECTORY /tmp
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(scratch)
  file(REMOVE_RECURSE ${scratch})
endif()
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the cases failed as user ${uid} (${rc})")
endif()
if(out MATCHES "SKIPPED")
  message(FATAL_ERROR "the cases did not run as an ordinary user")
endif()
if(NOT out MATCHES "\\[  PASSED  \\] ([0-9]+) tests?\\." OR CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "the filter ${FILTER} ran no case")
endif()
