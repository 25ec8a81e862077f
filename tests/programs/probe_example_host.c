// The example host of docs/ with the probe in place of qvncart: the example's own host
// context, message texts, landing and loading code, then the probe's exports: the
// probe's raise, landed as the example lands the module's, and the probe's report.
//   probe_example_host PROBE MESSAGES
// The example's main gives way to this one; the rename reaches the member of its
// module_exports that holds mcn_main too.
#define main example_host_main
#include "example_host.c"
#undef main

#include "qvnprobe.h"

static void* probe_export(const char* path, const char* name) {
  void* address;
#if defined(_WIN32)
  FARPROC found = GetProcAddress(GetModuleHandleA(path), name);
#else
  void* found = dlsym(dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD), name);
#endif
  memcpy(&address, &found, sizeof address);
  return address;
}

int main(int argc, char** argv) {
  static char report[16384];
  module_exports exports;
  const qvn_image_information* image;
  qvn_method_table methods = {NULL, NULL, NULL};
  qvn_method_table_holder holder = {{0, 0}, NULL};
  void* found_report;
  void* found_raise;
  qvnprobe_report_function report_function;
  qvnprobe_raise_function raise_function;

  if (argc < 3 || !read_messages(argv[2]) || !make_landing_slot() || !load_module(argv[1], &exports)) {
    fprintf(stderr, "usage: probe_example_host PROBE MESSAGES\n");
    return 2;
  }
  make_context();
  image = (const qvn_image_information*)exports.example_host_main(&context, 0);
  if (image == NULL || strcmp(image->marker, QVN_IMAGE_MARKER) != 0 || image->descriptors == NULL ||
      image->descriptors[0] == NULL) {
    fprintf(stderr, "probe_example_host: no image-information record\n");
    return 2;
  }
  holder.table = &methods;
  if (image->descriptors[0]->filler(&holder) != 0 || methods.create == NULL) {
    fprintf(stderr, "probe_example_host: the method table stayed incomplete\n");
    return 2;
  }
  found_report = probe_export(argv[1], QVNPROBE_REPORT_EXPORT);
  found_raise = probe_export(argv[1], QVNPROBE_RAISE_EXPORT);
  memcpy(&report_function, &found_report, sizeof found_report);
  memcpy(&raise_function, &found_raise, sizeof found_raise);
  if (report_function == NULL || raise_function == NULL) {
    fprintf(stderr, "probe_example_host: %s has no probe exports\n", argv[1]);
    return 2;
  }
  {
    landing here;
    volatile int32_t returned = 0;
    here.code = 0;
    if (setjmp(here.here) == 0) {
      set_landing(&here);
      returned = raise_function();
    }
    set_landing(NULL);
    printf("raise %#lx landed, the raise routine returned %d\n", (unsigned long)here.code, (int)returned);
  }
  report_function(report, (int32_t)sizeof report);
  fputs(report, stdout);
  release_all_blocks();
  return 0;
}
