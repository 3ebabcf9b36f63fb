# Hardening of the programs and the library the package ships: fortified C
# library calls, a stack protector, relocations read-only and bound at start
# (the flags Debian's own packages are built with). Sanitizer and fuzzing
# builds go without: their runtimes take the place of the checked functions.
if(KESTRIX_SANITIZE OR KESTRIX_BUILD_FUZZ)
  return()
endif()
add_compile_options(-fstack-protector-strong
                    # Fortification needs an optimised build.
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
