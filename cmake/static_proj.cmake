# The PROJ, SQLite and math library that the module carries inside it: static
# libraries that scripts/deps.sh builds from Debian's source packages into
# QVN_PROJ_PREFIX. PROJ's references to asin, acos, sinh and cosh are renamed in a copy
# of its archive, so that they reach the module's checked functions
# (src/host/dependency_math.cpp), which call the math library's own.
set(QVN_PROJ_PREFIX "" CACHE PATH "Prefix of the static PROJ and SQLite (scripts/deps.sh prints it)")
if(NOT EXISTS "${QVN_PROJ_PREFIX}/lib/libproj.a" OR NOT EXISTS "${QVN_PROJ_PREFIX}/lib/libmusl_math.a")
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

# Every math function of the module comes from musl's C (libmusl_math.a), on
# both platforms: none from libm.so.6, msvcrt.dll or mingw's own. The compiler driver
# puts the C++ runtime after everything named here, so the runtime is named once
# more before the math library: the runtime's objects that the module needs are taken
# in there, and their math calls too then reach the math library, which the linker
# reads after them. The platform's libm comes last and finds no math function left to
# resolve (on Linux it still gives the C++ runtime fegetround and fesetround).
set(QVN_MATH_LIBRARY ${QVN_PROJ_PREFIX}/lib/libmusl_math.a)
add_library(qvn_static_proj INTERFACE)
add_dependencies(qvn_static_proj qvn_routed_proj)
target_link_libraries(qvn_static_proj INTERFACE ${QVN_ROUTED_PROJ} ${QVN_PROJ_PREFIX}/lib/libsqlite3.a)
if(WIN32)
  target_link_libraries(qvn_static_proj INTERFACE -static -lstdc++ ${QVN_MATH_LIBRARY})
else()
  target_link_libraries(qvn_static_proj INTERFACE -static-libstdc++ -static-libgcc
                        -Wl,--push-state,-Bstatic -lstdc++ -Wl,--pop-state ${QVN_MATH_LIBRARY})
endif()
