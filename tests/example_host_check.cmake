# Runs the example host against the module with the message texts that the platform's
# messages_file writes: it must end with status 0 and print the module's release, the
# converted point (on the Potsdam datum, whose shift only the texts give), the landed
# raise and the blocks it gave back, nothing else.
#   cmake -DHOST=... -DMODULE=... -DWRITER=... -DMESSAGES=... -DVERSION=... [-DEMULATOR=wine]
#         -P example_host_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/write_messages.cmake)
execute_process(COMMAND ${EMULATOR} ${HOST} ${MODULE} ${MESSAGES} RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
set(expected "^qvncart ${VERSION}R [0-9]+\n568722.30\t5761071.31\nraise 0xc0000090 landed, result -1\n")
string(APPEND expected "[1-9][0-9]* blocks held at the end, 0 left after giving them back\n$")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "${expected}")
  message(FATAL_ERROR "example host: status ${status}\n${out}${err}")
endif()
