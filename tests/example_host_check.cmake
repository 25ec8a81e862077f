# Runs the example host against the module: it must end with status 0 and print the
# module's release and the converted point, nothing else.
#   cmake -DHOST=... -DMODULE=... -DVERSION=... [-DEMULATOR=wine] -P example_host_check.cmake
execute_process(COMMAND ${EMULATOR} ${HOST} ${MODULE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^qvncart ${VERSION}R [0-9]+\n568649.70\t5761510.32\n$")
  message(FATAL_ERROR "example host: status ${status}\n${out}${err}")
endif()
