# Builds the Debian package from the build folder into a folder of its own and
# holds it to Debian's policy checker: any error or warning fails the test.
#   -DBUILD_DIR=  the build folder (holds CPackConfig.cmake)
#   -DOUT=        a scratch folder for the package
#   -DLINTIAN=    the lintian program
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT} ${OUT}/tmp)
# What cpack and lintian leave in the temporary folder stays in the scratch
# folder.
set(ENV{TMPDIR} ${OUT}/tmp)
execute_process(
  COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${OUT}
  WORKING_DIRECTORY ${BUILD_DIR}
  RESULT_VARIABLE cpack_status
  OUTPUT_VARIABLE cpack_out
  ERROR_VARIABLE cpack_out)
if(NOT cpack_status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${cpack_status}):\n${cpack_out}")
endif()
file(GLOB debs ${OUT}/kestrix_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${debs}")
endif()
execute_process(
  COMMAND ${LINTIAN} --fail-on error,warning ${debs}
  RESULT_VARIABLE lintian_status
  OUTPUT_VARIABLE lintian_out
  ERROR_VARIABLE lintian_err)
if(NOT lintian_status EQUAL 0)
  message(FATAL_ERROR "lintian found errors or warnings in ${debs}:\n${lintian_out}")
endif()
message(STATUS "${debs}: lintian clean\n${lintian_out}")
