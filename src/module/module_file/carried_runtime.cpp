// The C++ library that the module carries inside it takes an emergency pool for
// exceptions from the C library's allocator while the module is being loaded; the
// pool is given back when the module is unloaded, so that a host that loads and
// unloads the module holds no memory of it afterwards. Linked into the module only.
namespace __gnu_cxx {
void __freeres();
}

namespace {
__attribute__((destructor)) void give_back_the_carried_runtime() { __gnu_cxx::__freeres(); }
}  // namespace
