# Builds one layer probe and passes when the compiler refused its include for not finding
# it (any other outcome, a successful build included, fails).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: the layer can include ${MISSING}")
endif()
string(FIND "${output}" "${MISSING}: No such file or directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed for another reason:\n${output}")
endif()
message(STATUS "${TARGET}: ${MISSING} is out of reach, as it should be")
