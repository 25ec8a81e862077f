# The message texts a host keeps, written by the platform's own messages_file program
# (WRITER, run under EMULATOR if any) into MESSAGES, for the host checks that run a C
# host with them.
execute_process(COMMAND ${EMULATOR} ${WRITER} OUTPUT_FILE ${MESSAGES} RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "messages_file: status ${written}")
endif()
