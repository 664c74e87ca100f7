# Installs a build tree into a fresh prefix and checks the result:
#   cmake -DBOUW=DIR -DPREFIX=DIR -DVERWACHT=FILE;... -DVERSIE=X -DBINDIR=bin -P installTest.cmake
# Every file of VERWACHT (relative to the prefix) must be there, and the installed
# lumaro-convert must run and say the version.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BOUW}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE uit ERROR_VARIABLE uit)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${uit}")
endif()

foreach(bestand IN LISTS VERWACHT)
  if(NOT EXISTS "${PREFIX}/${bestand}")
    message(SEND_ERROR "not installed: ${bestand}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/${BINDIR}/lumaro-convert" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE uit ERROR_VARIABLE fout)
if(NOT status EQUAL 0 OR NOT uit STREQUAL "lumaro-convert ${VERSIE}\n")
  message(SEND_ERROR "the installed lumaro-convert --version gave status ${status}, "
                     "'${uit}' and '${fout}' instead of 'lumaro-convert ${VERSIE}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
