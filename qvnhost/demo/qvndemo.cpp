// A small host session: load qvncart.so into our host, create two coordinate-system
// objects, convert one point, and print every call the module made into the host.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "qvnhost.hpp"

namespace {

// A row matches only when vector and routine number both agree, because routine numbers repeat
// from vector to vector. An unlisted pair gives "?", so its call still gets a line.
const char* routine_name(const qvnhost::Call& call) {
  struct Name {
    uint32_t vector, routine;
    const char* name;
  } static const names[] = {
      {0, 305, "number reader"},    {0, 331, "translate"},    {30, 4, "internal error"},
      {30, 70, "error report"},     {30, 74, "message fetch"}, {30, 79, "format"},
      {qvnhost::kMemoryVector, qvnhost::kAllocRoutine, "allocate"},
      {qvnhost::kMemoryVector, qvnhost::kFreeRoutine, "free"},
      {qvnhost::kRaiseVector, 0, "raise"},
  };
  for (const Name& n : names)
    if (n.vector == call.vector && n.routine == call.routine) return n.name;
  return "?";
}

// Clears the record after printing, so each step of the session shows only the calls made since
// the previous print.
void print_calls(qvnhost::Host& host) {
  for (const qvnhost::Call& call : host.calls()) {
    std::printf("  host saw: %-14s", routine_name(call));
    for (int64_t a : call.args) std::printf(" %" PRId64, a);
    if (!call.text.empty()) std::printf("  \"%s\"", call.text.c_str());
    std::printf("\n");
  }
  host.clear_calls();
}

}  // namespace

int main() {
  // Declared before the module, so it is destroyed after it.
  qvnhost::Host host;
  std::string why;
  auto module = qvnhost::Module::load(host, QVNCART_SO, &why);
  if (!module) {
    std::fprintf(stderr, "qvndemo: %s\n", why.c_str());
    return 1;
  }
  // The first object is the source of the transform below and the second its target. Both use
  // WGS84, so only the projection differs.
  const char* definitions[] = {"+proj=latlong +datum=WGS84", "+proj=utm +zone=32 +datum=WGS84"};
  qvn::CoordSystem* objects[2] = {};
  for (int i = 0; i < 2; ++i) {
    int32_t error = 0;
    objects[i] = module->create(definitions[i], &error);
    std::printf("create %s: %s, error variable %d\n", definitions[i],
                objects[i] ? "object" : "nothing", error);
    print_calls(host);
  }
  if (objects[0] && objects[1]) {
    // Angles go in as radians and the results come back in the same two variables. 9E is the
    // central meridian of UTM zone 32 (6 * 32 - 183), so x should come out at the false easting,
    // 500000.
    double x = 9.0 * M_PI / 180, y = 48.0 * M_PI / 180;
    const int32_t code = module->transform(objects[0], objects[1], 1, 1, &x, &y, nullptr);
    std::printf("transform 9E 48N: code %d, x %.3f y %.3f\n", code, x, y);
    print_calls(host);
  }
  std::printf("live host blocks: %zu (%zu bytes)\n", host.live_blocks(), host.live_bytes());
  return 0;
}
