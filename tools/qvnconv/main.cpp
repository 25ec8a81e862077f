// qvnconv: converts coordinates between two +key=value definitions with the
// qvncart module, loaded and called through our host exactly as a host does.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converter.hpp"
#include "module_conversion.hpp"
#include "module_path.hpp"
#include "options.hpp"
#include "qvnhost.hpp"

namespace {

constexpr int kDone = 0, kInputTrouble = 1, kCannotStart = 2;

int run(const qvnconv::Options& options) {
  qvnhost::Host host;
  host.record_calls = false;  // a long run would otherwise keep every call
  const std::string path =
      qvnconv::module_path(options.module_path, std::getenv("QVNCART_SO"), qvnconv::program_dir());
  std::string why;
  auto module = qvnhost::Module::load(host, path, &why);
  if (module == nullptr) {
    std::fprintf(stderr, "qvnconv: cannot load the module %s: %s\n", path.c_str(), why.c_str());
    return kCannotStart;
  }

  const std::string& source_text = options.inverse ? options.destination : options.source;
  const std::string& destination_text = options.inverse ? options.source : options.destination;
  qvn::CoordSystem* systems[2] = {};
  const char* names[2] = {"source", "destination"};
  const std::string* texts[2] = {&source_text, &destination_text};
  for (int i = 0; i < 2; ++i) {
    std::string refusal;
    systems[i] = qvnconv::create_system(host, *module, *texts[i], refusal);
    if (systems[i] == nullptr) {
      std::fprintf(stderr, "qvnconv: %s definition \"%s\" refused: %s\n", names[i], texts[i]->c_str(),
                   refusal.c_str());
      return kCannotStart;
    }
  }

  qvnconv::ModuleConversion conversion(host, *module, systems[0], systems[1], stderr);
  qvnconv::OutputStyle style;
  style.geographic = qvnconv::is_geographic(systems[1]);
  style.latitude_first = options.latitude_first_out;
  style.echo = options.echo;
  style.number_format = options.number_format;
  style.dms = options.dms;
  qvnconv::Converter converter({qvnconv::is_geographic(systems[0]), options.latitude_first_in}, style,
                               std::ref(conversion), stdout, stderr);

  bool unreadable = false;
  const std::vector<std::string> stdin_only{"-"};
  for (const std::string& file : options.files.empty() ? stdin_only : options.files) {
    if (file == "-") {
      converter.convert_stream(stdin, "<stdin>");
      continue;
    }
    std::FILE* in = std::fopen(file.c_str(), "r");
    if (in == nullptr) {
      converter.flush();
      std::fprintf(stderr, "qvnconv: cannot open %s: %s\n", file.c_str(), std::strerror(errno));
      unreadable = true;
      continue;
    }
    converter.convert_stream(in, file);
    std::fclose(in);
  }
  converter.flush();
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "qvnconv: cannot write the output: %s\n", std::strerror(errno));
    return kInputTrouble;
  }
  const bool trouble = unreadable || converter.saw_lines_without_coordinates() || conversion.any_call_failed();
  return trouble ? kInputTrouble : kDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = qvnconv::parse_arguments(args, error);
  if (!options) {
    std::fprintf(stderr, "qvnconv: %s (qvnconv -h shows the usage)\n", error.c_str());
    return kCannotStart;
  }
  if (options->help) {
    std::fputs(qvnconv::kUsage, stdout);
    return kDone;
  }
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  return run(*options);
}
