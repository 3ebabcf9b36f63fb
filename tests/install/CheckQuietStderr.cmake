# cmake -DCLI=... [-DGUI=...] -DOUT=... -P CheckQuietStderr.cmake
# The programs write on stderr only when something goes wrong, also in a run
# without a desktop login (no XDG_RUNTIME_DIR: ssh, cron, a container).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

file(MAKE_DIRECTORY ${OUT}/tmp)

function(expect_quiet name product)
  # The settings a run writes go to the scratch folder, and so does the
  # runtime folder Qt makes for itself under the temporary folder when the
  # session has none.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_RUNTIME_DIR
                          XDG_CONFIG_HOME=${OUT}/config TMPDIR=${OUT}/tmp ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${product})
    message(FATAL_ERROR "${name} failed (${rc}): ${err}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "${name} wrote on stderr although all went well:\n${err}")
  endif()
endfunction()

expect_quiet("kestrix-cli report" ${OUT}/report.pdf ${CLI} report --pdf ${OUT}/report.pdf)
expect_quiet("kestrix-cli chart" ${OUT}/chart.png ${CLI} chart --png ${OUT}/chart.png)
if(GUI)
  expect_quiet("kestrix --screenshot" ${OUT}/window.png ${GUI} --screenshot ${OUT}/window.png)
endif()
