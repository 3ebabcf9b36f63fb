# cmake -DPROGRAM=... -DFILTER=... -P RunAsUnprivilegedUser.cmake
# Runs the GoogleTest cases FILTER of PROGRAM as an ordinary user, so a case
# about file permissions means the same under root (which may write anywhere)
# as for the user it is written for. Under root the cases run as "nobody"
# through setpriv, from a copy of the program in a folder that user may
# enter (the checkout may lie in root's home); a case that skips itself
# counts as a failure.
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
  file(COPY ${PROGRAM} DESTINATION ${scratch}
       FILE_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
  get_filename_component(name ${PROGRAM} NAME)
  set(program ${SETPRIV} --reuid=nobody --regid=nogroup --clear-groups ${scratch}/${name})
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
if(out MATCHES "SKIPPED" OR NOT out MATCHES "PASSED")
  message(FATAL_ERROR "the cases did not run as an ordinary user")
endif()
