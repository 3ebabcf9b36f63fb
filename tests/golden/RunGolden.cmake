# Runs kestrix-cli with ARGS and compares what it prints (standard output, the
# exit status, then standard error) byte for byte with the file GOLDEN. With
# SAVE_ARGS, a first run saves a project to PROJECT, which the second opens.
# With the environment variable KESTRIX_GOLDEN_UPDATE set, writes GOLDEN
# instead of comparing.
separate_arguments(args UNIX_COMMAND "${ARGS}")
if(SAVE_ARGS)
  separate_arguments(save_args UNIX_COMMAND "${SAVE_ARGS}")
  file(REMOVE "${PROJECT}")
  execute_process(COMMAND "${CLI}" ${save_args} --save "${PROJECT}"
                  RESULT_VARIABLE save_status OUTPUT_QUIET ERROR_VARIABLE save_error)
  if(NOT save_status EQUAL 0)
    message(FATAL_ERROR "saving the project failed (${save_status}): ${save_error}")
  endif()
  list(INSERT args 1 "${PROJECT}")
endif()
execute_process(COMMAND "${CLI}" ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(actual "${out}exit: ${status}\n${err}")
if(DEFINED ENV{KESTRIX_GOLDEN_UPDATE})
  file(WRITE "${GOLDEN}" "${actual}")
  return()
endif()
file(READ "${GOLDEN}" expected)
if(NOT actual STREQUAL expected)
  file(WRITE "${GOLDEN}.actual" "${actual}")
  message(FATAL_ERROR "output differs from ${GOLDEN}; see ${GOLDEN}.actual")
endif()
