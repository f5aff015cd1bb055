# Runs one scenario script headless in a fresh data directory; fails on a non-zero exit.
# File checks ("#>" lines) are made only by run_data_dir.cmake: here they would pass unread.
file(STRINGS ${SCRIPT} file_checks REGEX "^#>")
if(file_checks)
  message(FATAL_ERROR "${SCRIPT} has file checks (#> lines), which only scenarios/data_dir/ runs make")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CANGLAN} --headless --data-dir ${WORK} --seed 1 --clock 1767225600 --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(WRITE ${WORK}/stdout.txt "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario exited ${rc}\n--- stdout ---\n${out}\n--- stderr ---\n${err}")
endif()
