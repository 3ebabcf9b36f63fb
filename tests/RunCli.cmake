# cmake -DCLI=... -DARGS=... -DEXIT=n [options] -P RunCli.cmake
#
# Runs kestrix-cli as a script calls it and checks everything it does: the exit
# status, all it prints and the files it writes. Nothing it does is left
# unchecked: without STDOUT or STDOUT_MATCHES standard output must be empty,
# without STDERR standard error must be empty.
#
#   ARGS            the arguments, split as a shell splits them ('a b' is one)
#   EXIT            the exit status expected
#   STDOUT          a file standard output must equal byte for byte
#   STDOUT_MATCHES  a regular expression standard output must match
#   STDERR          the text standard error must hold, without its final newline
#   WRITES          out=expected|...: each file out must equal the file expected
#   WORKBOOK        out=folder: the xlsx out must hold exactly the files of
#                   folder, each equal byte for byte
#   UNWRITTEN       path|...: files that must not exist after the run
#
# The files to be written are removed first, so one left by an earlier run
# cannot pass for one written by this run. With the environment variable
# KESTRIX_GOLDEN_UPDATE set, the expected files are written instead of compared.
foreach(required CLI ARGS EXIT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunCli.cmake needs -D${required}=...")
  endif()
endforeach()
separate_arguments(args UNIX_COMMAND "${ARGS}")
string(REPLACE "|" ";" writes "${WRITES}")
string(REPLACE "|" ";" unwritten "${UNWRITTEN}")
set(update FALSE)
if(DEFINED ENV{KESTRIX_GOLDEN_UPDATE})
  set(update TRUE)
endif()

set(outputs ${unwritten})
foreach(pair IN LISTS writes WORKBOOK)
  string(REGEX REPLACE "=.*" "" out "${pair}")
  list(APPEND outputs "${out}")
endforeach()
foreach(out IN LISTS outputs)
  file(REMOVE "${out}")
endforeach()

execute_process(COMMAND "${CLI}" ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(faults "")
if(NOT status STREQUAL "${EXIT}")
  string(APPEND faults "exit status ${status}, expected ${EXIT}\n")
endif()

if(DEFINED STDOUT)
  if(update)
    file(WRITE "${STDOUT}" "${out}")
  else()
    file(READ "${STDOUT}" expected)
    if(NOT out STREQUAL expected)
      file(WRITE "${STDOUT}.actual" "${out}")
      string(APPEND faults "standard output differs from ${STDOUT}; see ${STDOUT}.actual\n")
    endif()
  endif()
elseif(DEFINED STDOUT_MATCHES)
  if(NOT out MATCHES "${STDOUT_MATCHES}")
    string(APPEND faults "standard output does not match ${STDOUT_MATCHES}\n")
  endif()
elseif(NOT out STREQUAL "")
  string(APPEND faults "standard output should be empty\n")
endif()

set(expected_err "")
if(DEFINED STDERR)
  set(expected_err "${STDERR}\n")
endif()
if(NOT err STREQUAL expected_err)
  string(APPEND faults "standard error differs: expected\n  [${expected_err}]\n")
endif()

function(compare_files got expected what)
  if(NOT EXISTS "${got}")
    set(faults "${faults}${what} ${got} was not written\n" PARENT_SCOPE)
    return()
  endif()
  if(update)
    configure_file("${got}" "${expected}" COPYONLY)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${got}" "${expected}"
                  RESULT_VARIABLE differs)
  if(differs)
    set(faults "${faults}${what} ${got} differs from ${expected}\n" PARENT_SCOPE)
  endif()
endfunction()

foreach(pair IN LISTS writes)
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${pair}")
  compare_files("${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}" "the file")
endforeach()

if(WORKBOOK)
  string(REGEX MATCH "^([^=]*)=(.*)$" _ "${WORKBOOK}")
  set(book "${CMAKE_MATCH_1}")
  set(folder "${CMAKE_MATCH_2}")
  if(NOT EXISTS "${book}")
    string(APPEND faults "the workbook ${book} was not written\n")
  else()
    # The parts of the package, read back through CMake's own archive reader.
    set(parts "${book}.parts")
    file(REMOVE_RECURSE "${parts}")
    file(ARCHIVE_EXTRACT INPUT "${book}" DESTINATION "${parts}")
    file(GLOB_RECURSE got RELATIVE "${parts}" "${parts}/*")
    list(SORT got)
    if(update)
      file(REMOVE_RECURSE "${folder}")
    else()
      file(GLOB_RECURSE want RELATIVE "${folder}" "${folder}/*")
      list(SORT want)
      if(NOT got STREQUAL want)
        string(APPEND faults "the workbook's parts are [${got}], expected [${want}]\n")
      endif()
    endif()
    # The package's creation time is the time of the run; it is compared as
    # a time in the package's form, not as a value.
    set(stamp "[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z")
    foreach(part IN LISTS got)
      file(READ "${parts}/${part}" text)
      if(part STREQUAL "docProps/core.xml")
        string(REGEX REPLACE "(created|modified)([^>]*)>${stamp}<" "\\1\\2>(time)<" text "${text}")
      endif()
      if(update)
        file(WRITE "${folder}/${part}" "${text}")
        continue()
      endif()
      set(expected "")
      if(EXISTS "${folder}/${part}")
        file(READ "${folder}/${part}" expected)
      endif()
      if(NOT text STREQUAL expected)
        file(WRITE "${parts}/${part}.actual" "${text}")
        string(APPEND faults "the workbook's part ${part} differs from ${folder}/${part}\n")
      endif()
    endforeach()
  endif()
endif()

foreach(path IN LISTS unwritten)
  if(EXISTS "${path}")
    string(APPEND faults "${path} was written\n")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "kestrix-cli ${ARGS}\n${faults}"
                      "standard output:\n${out}\nstandard error:\n${err}")
endif()
