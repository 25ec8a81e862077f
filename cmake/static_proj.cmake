# The PROJ and SQLite that the module carries inside it: static PIC libraries that
# scripts/deps.sh builds from Debian's source packages into QVN_PROJ_PREFIX. PROJ's
# references to asin, acos, sinh and cosh are renamed in a copy of its archive, so
# that they reach the module's checked functions (src/host/dependency_math.cpp)
# while the module's own calls of the platform's functions stay as they are.
set(QVN_PROJ_PREFIX "" CACHE PATH "Prefix of the static PROJ and SQLite (scripts/deps.sh prints it)")
if(NOT EXISTS "${QVN_PROJ_PREFIX}/lib/libproj.a")
  message(FATAL_ERROR "QVN_PROJ_PREFIX must name the folder that scripts/deps.sh prints")
endif()

set(QVN_ROUTED_MATH asin acos sinh cosh)
if(WIN32)
  set(_c_prefix _)  # i386 Windows names C functions with a leading underscore
endif()
set(_redefines)
foreach(function ${QVN_ROUTED_MATH})
  list(APPEND _redefines --redefine-sym ${_c_prefix}${function}=${_c_prefix}qvn_dependency_${function})
endforeach()
set(QVN_ROUTED_PROJ ${CMAKE_CURRENT_BINARY_DIR}/deps/libproj_routed.a)
add_custom_command(
  OUTPUT ${QVN_ROUTED_PROJ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/deps
  COMMAND ${CMAKE_OBJCOPY} ${_redefines} ${QVN_PROJ_PREFIX}/lib/libproj.a ${QVN_ROUTED_PROJ}
  DEPENDS ${QVN_PROJ_PREFIX}/lib/libproj.a
  COMMENT "Routing PROJ's asin, acos, sinh and cosh to the module's checked functions")
add_custom_target(qvn_routed_proj DEPENDS ${QVN_ROUTED_PROJ})

add_library(qvn_static_proj INTERFACE)
add_dependencies(qvn_static_proj qvn_routed_proj)
target_link_libraries(qvn_static_proj INTERFACE ${QVN_ROUTED_PROJ} ${QVN_PROJ_PREFIX}/lib/libsqlite3.a)
if(WIN32)
  target_link_libraries(qvn_static_proj INTERFACE -static)
else()
  target_link_libraries(qvn_static_proj INTERFACE m -static-libstdc++ -static-libgcc)
endif()
