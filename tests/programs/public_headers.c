// The public headers on their own, compiled as C or as C++ (-x c++) in each language
// mode of tests/public_headers_test.sh.
#if defined(__cplusplus)
#include <cstddef>
#include <cstdint>
#else
#include <stddef.h>
#include <stdint.h>
#endif

#if defined(QVN_WITHOUT_GNU_EXTENSIONS)
// Microsoft's compiler has neither, and clang in its MSVC mode would still take them;
// they become errors after the standard headers that the public headers include,
// which may use them.
#define __attribute__(x) gnu_attribute_in_a_public_header
#define __extension__ gnu_extension_in_a_public_header
#endif

#if defined(__cplusplus)
#include "qvncart_host.hpp"
#include "qvncart_tables.hpp"
#else
#include "qvncart_host.h"
#endif

#if defined(QVN_FALSE_ASSERTION)
QVN_STATIC_ASSERT(sizeof(qvn_host_context) == 0, "a false layout assertion stops the compilation");
#endif
