# Runs the example host with the probe in place of qvncart. The example's raise
# routine ends the process (status 3) rather than land a raise, so the raise runs on
# its own and the report's raise-landing line says it was not called there; every other
# line must pass.
#   cmake -DHOST=... -DPROBE=... [-DEMULATOR=wine] -P probe_example_host_check.cmake
execute_process(COMMAND ${EMULATOR} ${HOST} ${PROBE} raise RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3 OR NOT err MATCHES "floating-point exception 0xc0000090 raised")
  message(FATAL_ERROR "the example's raise routine: status ${status}\n${out}${err}")
endif()
execute_process(COMMAND ${EMULATOR} ${HOST} ${PROBE} RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE err)
string(REPLACE "\r" "" report "${report}")
message("${report}")
string(REGEX REPLACE "FAILED raise-landing: not checked: qvnprobe_raise was not called before the report\n" "" rest "${report}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT report MATCHES "qvnprobe: [0-9]+ checks, 1 FAILED\n$" OR
   rest MATCHES "FAILED")
  message(FATAL_ERROR "the probe in the example host: status ${status}\n${err}")
endif()
