# Desktop integration and the Debian package (cpack in the build folder gives
# kestrix_1.2.3_amd64.deb): desktop entry, icon, manual pages, copyright and
# changelog, and the package's fields.

if(KESTRIX_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/kestrix.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/kestrix.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Manual pages and the changelog are installed compressed, without a time
# stamp in the gzip header, so the package is the same from every build.
set(KESTRIX_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(KESTRIX_GZIPPED)
function(kestrix_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTRIX_PACKAGING_OUT}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
  set(KESTRIX_GZIPPED ${KESTRIX_GZIPPED} ${output} PARENT_SCOPE)
endfunction()

set(KESTRIX_MAN_PAGES kestrix-cli)
if(KESTRIX_BUILD_GUI)
  list(APPEND KESTRIX_MAN_PAGES kestrix)
endif()
foreach(page ${KESTRIX_MAN_PAGES})
  kestrix_gzip(${PROJECT_SOURCE_DIR}/resources/man/${page}.1 ${KESTRIX_PACKAGING_OUT}/${page}.1.gz)
  install(FILES ${KESTRIX_PACKAGING_OUT}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
kestrix_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${KESTRIX_PACKAGING_OUT}/changelog.gz)
add_custom_target(kestrix_packaging_files ALL DEPENDS ${KESTRIX_GZIPPED})
install(FILES ${KESTRIX_PACKAGING_OUT}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kestrix)

set(CPACK_PACKAGE_NAME "kestrix")
set(CPACK_PACKAGE_VENDOR "Korvane, Inc.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desiccant rotor selection and performance for the Cromer cycle")
# Lines of at most 80 characters; dpkg shows them as they stand.
# cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kestrix sizes a desiccant rotor from its catalogue for the Cromer cycle
(a rotor downstream of a cooling coil that moves moisture from the off-coil
air to the return air) and predicts the supply and exhaust air states, the
moisture removed, the heat exchanged, face velocities, pressure drops,
condensate and the risk of frost, in inch-pound or SI units.
.
The desktop program prints a one-page report or writes it as PDF, copies
the results for spreadsheets and word processors, keeps projects in files
and draws the air states on a psychrometric chart. kestrix-cli runs the same
engine without a display, for scripts and batch work, and the Python module
kestrix gives it to scripts and notebooks. All use Hygrovex, the
psychrometric library that comes with them.")
set(CPACK_PACKAGE_CONTACT "Korvane Support <support@korvane.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "amd64")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
# A comma in the Maintainer field would separate two people: the company
# name stands in the copyright file.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvane Support <support@korvane.example>")
# The libraries the programs link are found by dpkg-shlibdeps when cpack
# runs (PackageDepends.cmake.in); beside them the package needs what is
# loaded at run time: the display plugins and the fonts the windows and the
# report are drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core")
set(KESTRIX_PACKAGED_ELF_FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/kestrix-cli)
# The Python module (python/) is built for the interpreter of Debian 12 and
# reads its inputs and writes its rows as numpy arrays.
if(TARGET _kestrix)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "${CPACK_DEBIAN_PACKAGE_DEPENDS}, python3 (>= 3.11), python3 (<< 3.12), python3-numpy")
  list(APPEND KESTRIX_PACKAGED_ELF_FILES ${KESTRIX_PYTHON_MODULE_FILE})
  # The module's bytecode is made on install and removed on removal, so no
  # import can leave a __pycache__ folder that outlives the package.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst
                                         ${PROJECT_SOURCE_DIR}/packaging/prerm)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
endif()
if(KESTRIX_BUILD_GUI)
  list(APPEND KESTRIX_PACKAGED_ELF_FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/kestrix
       ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/libhygrovex.so)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/PackageDepends.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/PackageDepends.cmake)
include(CPack)
