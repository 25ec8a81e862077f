# 32-bit x86 build on a 64-bit Debian host: SSE arithmetic, i386 multiarch libraries.
# The host runs i386 programs natively, so this is not a cross build: leaving
# CMAKE_SYSTEM_NAME unset keeps CMAKE_CROSSCOMPILING off, which the i386 PROJ and
# GoogleTest package configurations require.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig)
