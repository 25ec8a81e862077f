// The C++ library that the module carries inside it takes an emergency pool for
// exceptions from the C library's allocator while the module is being loaded; the
// pool is given back when the module ends (with the process, as the module stays
// mapped once loaded). Linked into the module only.
namespace __gnu_cxx {
void __freeres();
}

namespace {
__attribute__((destructor)) void give_back_the_carried_runtime() { __gnu_cxx::__freeres(); }
}  // namespace
