# Runs a test program of the Windows console under Wine in a pseudo-terminal of its own
# (script), where Wine gives it a console. What the program prints goes to a file, shown
# afterwards without the console's own output.
#   cmake -DSCRIPT=... -DWINE=... -DPROGRAM=... -DLOG=... -P run_in_terminal.cmake
execute_process(
  COMMAND ${SCRIPT} -qec "stty rows 30 cols 100; '${WINE}' '${PROGRAM}' --gtest_color=no > '${LOG}' 2>&1" /dev/null
  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
if(EXISTS ${LOG})
  file(READ ${LOG} output)
  message("${output}")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with status ${status}")
endif()
