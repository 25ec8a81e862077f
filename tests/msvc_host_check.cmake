# Runs the host built in clang's MSVC mode and the C example host against the module:
# both must end with status 0 and write nothing to stderr; the MSVC host must print
# the example host's release line and its point (UTM zone 32 of 10°E 52°N on WGS84).
#   cmake -DHOST=... -DREFERENCE=... -DWRITER=... -DMESSAGES=... -DMODULE=... -DEMULATOR=...
#         -P msvc_host_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/write_messages.cmake)
execute_process(COMMAND ${EMULATOR} ${HOST} ${MODULE} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^(qvncart [^\n]+\n)568649.70\t5761510.32\n$")
  message(FATAL_ERROR "${HOST}: status ${status}\n${out}${err}")
endif()
set(release_line "${CMAKE_MATCH_1}")
execute_process(COMMAND ${EMULATOR} ${REFERENCE} ${MODULE} ${MESSAGES}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^(qvncart [^\n]+\n)")
  message(FATAL_ERROR "${REFERENCE}: status ${status}\n${out}${err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL release_line)
  message(FATAL_ERROR "the hosts disagree: ${release_line}against the example host's ${CMAKE_MATCH_1}")
endif()
