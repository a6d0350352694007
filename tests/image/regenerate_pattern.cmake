# Runs the pattern generator into a scratch folder and checks that its output is
# byte-identical to the committed default pattern.
#   cmake -DGENERATOR=... -DREFERENCE=... -DOUTPUT_DIR=... -P regenerate_pattern.cmake
file(REMOVE_RECURSE "${OUTPUT_DIR}")
file(MAKE_DIRECTORY "${OUTPUT_DIR}")
execute_process(COMMAND "${GENERATOR}" "${OUTPUT_DIR}/default.BMP" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${result}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT_DIR}/default.BMP"
                        "${REFERENCE}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the regenerated pattern differs from ${REFERENCE}")
endif()
message(STATUS "regenerated pattern is byte-identical to ${REFERENCE}")
