# Runs PROGRAM with ARGS and checks its exit code and that its output mentions EXPECT_TEXT.
# ARGS arrives with its list separators escaped ("a\;b", as add_test passes them): they separate the
# arguments again here.
string(REPLACE "\\;" ";" args "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL ${EXPECT_CODE})
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: exit code ${code}, expected ${EXPECT_CODE}\n${out}${err}")
endif()
string(FIND "${out}${err}" "${EXPECT_TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: output lacks '${EXPECT_TEXT}'\n${out}${err}")
endif()
