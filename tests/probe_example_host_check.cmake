# Runs the example host with the probe in place of qvncart and the message texts that
# the platform's messages_file writes: the probe's raise must land in the example's
# landing, and every line of the probe's report must pass.
#   cmake -DHOST=... -DPROBE=... -DWRITER=... -DMESSAGES=... [-DEMULATOR=wine] -P probe_example_host_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/write_messages.cmake)
execute_process(COMMAND ${EMULATOR} ${HOST} ${PROBE} ${MESSAGES} RESULT_VARIABLE status OUTPUT_VARIABLE report
                ERROR_VARIABLE err)
string(REPLACE "\r" "" report "${report}")
message("${report}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT report MATCHES "^raise 0xc0000090 landed, the raise routine returned 0\n" OR
   NOT report MATCHES "qvnprobe: [0-9]+ checks, 0 FAILED\n$")
  message(FATAL_ERROR "the probe in the example host: status ${status}\n${err}")
endif()
