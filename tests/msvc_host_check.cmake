# Runs the host built in clang's MSVC mode and the C example host against the module:
# both must end with status 0, write nothing to stderr, and print the same release
# line and converted point.
#   cmake -DHOST=... -DREFERENCE=... -DMODULE=... -DEMULATOR=... -P msvc_host_check.cmake
foreach(program HOST REFERENCE)
  execute_process(COMMAND ${EMULATOR} ${${program}} ${MODULE}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^qvncart [^\n]+\n[0-9.]+\t[0-9.]+\n$")
    message(FATAL_ERROR "${${program}}: status ${status}\n${out}${err}")
  endif()
  set(${program}_out "${out}")
endforeach()
if(NOT HOST_out STREQUAL REFERENCE_out)
  message(FATAL_ERROR "the hosts disagree:\n${HOST_out}against the example host's\n${REFERENCE_out}")
endif()
