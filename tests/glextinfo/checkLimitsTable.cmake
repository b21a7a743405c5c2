# Writes the limits' table again from gl.xml and fails, with the difference, when the
# one in the tree is not what generateLimits.py makes of it.
#   cmake -DPYTHON=... -DGENERATOR=... -DXML=... -DTABLE=... -DOUT=... -P checkLimitsTable.cmake
execute_process(COMMAND ${PYTHON} -B ${GENERATOR} --xml ${XML} --out ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "generateLimits.py failed (${result})")
endif()
file(READ ${TABLE} inTree)
file(READ ${OUT} generated)
if(NOT inTree STREQUAL generated)
  execute_process(COMMAND diff -u ${TABLE} ${OUT})
  message(FATAL_ERROR "${TABLE} is not what generateLimits.py writes from ${XML}: run it again")
endif()
message(STATUS "limitsTable.inc is what generateLimits.py writes from ${XML}")
