// qvnconv: converts coordinates between two +key=value definitions with the
// qvncart module, loaded and called through our host exactly as a host does.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "converter.hpp"
#include "crs_definition.hpp"
#include "lists.hpp"
#include "module_conversion.hpp"
#include "module_path.hpp"
#include "options.hpp"
#include "qvnhost.hpp"
#include "checker_wire.hpp"
#include "shadow_check.hpp"

namespace {

// Exit statuses. kCannotStart means that no point was converted, because the options, the module
// or a definition was refused; kInputTrouble means that the run got as far as converting but a
// file, a line, a point or the output failed.
constexpr int kDone = 0, kInputTrouble = 1, kCannotStart = 2;

// An answer that converts nothing (help, the version, a list) has gone out, or the run
// fails as a failed write of points does.
int written(int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "qvnconv: cannot write the output: %s\n", std::strerror(errno != 0 ? errno : EIO));
  return kInputTrouble;
}

// Batches converted side by side: one per core, up to 8, unless the user says.
size_t conversion_count(int requested) {
  if (requested > 0) return static_cast<size_t>(requested);
  // hardware_concurrency may return 0 when the count is unknown, which the clamp turns into 1; 16
  // cores give 8.
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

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

  if (options.version) {
    qvnconv::print_version(stdout, *module);
    return written(kDone);
  }
  if (options.list) {
    qvnconv::print_lists(stdout, *options.list, host);
    return written(kDone);
  }
  if (!options.list_id.empty()) {
    if (qvnconv::print_projection(stdout, options.list_id)) return written(kDone);
    std::fprintf(stderr, "qvnconv: qvncart has no projection %s (qvnconv -lp lists those it has)\n",
                 options.list_id.c_str());
    return kCannotStart;
  }

  // A CRS given by code or as WKT becomes a +key=value definition from PROJ's database,
  // read in the axis order that cs2cs reads and writes for it.
  std::string given_source = options.source, given_destination = options.destination;
  bool source_latitude_first = false, destination_latitude_first = false;
  const struct {
    const char* side;
    std::string& definition;
    bool& latitude_first;
  } given[] = {{"source", given_source, source_latitude_first},
               {"destination", given_destination, destination_latitude_first}};
  const auto given_text = [&](const std::string& side) { return side == "source" ? options.source : options.destination; };
  for (const auto& g : given) {
    if (!qvnconv::is_crs_reference(g.definition)) continue;
    std::string why;
    const auto crs = qvnconv::crs_definition(g.definition, &why);
    if (!crs) {
      std::fprintf(stderr, "qvnconv: %s definition \"%s\" refused: %s\n", g.side, g.definition.c_str(), why.c_str());
      return kCannotStart;
    }
    g.definition = crs->definition;
    g.latitude_first = crs->latitude_first;
    if (!crs->unshifted.empty()) {
      std::fprintf(stderr, "qvnconv: %s: the %s CRS \"%s\": %s\n", options.strict ? "error" : "warning", g.side,
                   given_text(g.side).c_str(), crs->unshifted.c_str());
      if (options.strict) return kCannotStart;
    }
    if (!crs->vertical.empty()) {
      std::fprintf(stderr, "qvnconv: %s: the %s CRS \"%s\" has the vertical CRS \"%s\", which qvncart does not "
                   "convert: the heights pass as they were given\n", options.strict ? "error" : "warning", g.side,
                   given_text(g.side).c_str(), crs->vertical.c_str());
      if (options.strict) return kCannotStart;
    }
  }
  // -r and -s reverse the order that the definitions give, as in cs2cs.
  const bool latitude_first_in =
      options.latitude_first_in != (options.inverse ? destination_latitude_first : source_latitude_first);
  const bool latitude_first_out =
      options.latitude_first_out != (options.inverse ? source_latitude_first : destination_latitude_first);

  // Each conversion has objects of its own: calls that share an object must not overlap.
  const std::string& source = options.inverse ? given_destination : given_source;
  const std::string& destination = options.inverse ? given_source : given_destination;
  std::vector<std::unique_ptr<qvnconv::ModuleConversion>> conversions;
  for (size_t i = conversion_count(options.threads); i > 0; --i) {
    std::string refusal;
    const qvnconv::SideNames names =
        options.inverse ? qvnconv::SideNames{"destination", "source"} : qvnconv::SideNames{};
    auto conversion = qvnconv::ModuleConversion::make(host, *module, source, destination, refusal, names);
    if (conversion == nullptr) {
      std::fprintf(stderr, "qvnconv: %s\n", refusal.c_str());
      return kCannotStart;
    }
    conversions.push_back(std::move(conversion));
  }

  // cs2cs's own answer, from PROJ, for the points checked; PROJ starts apart from the
  // conversion while it goes on.
  std::unique_ptr<qvnconv::ShadowCheck> shadow;
  if (options.comparison != qvnconv::Options::Comparison::kOff) {
    const auto side = [&](const std::string& given, const std::string& made, bool destination,
                          bool latitude_first) {
      const qvn::CoordSystem& system =
          destination ? conversions[0]->destination_system() : conversions[0]->source_system();
      qvnconv::CheckedSide checked;
      checked.crs = given;
      if (made != given) checked.module_definition = made;
      checked.angles = destination ? conversions[0]->destination_geographic() : conversions[0]->source_geographic();
      checked.geocentric = system.is_geocentric != 0;
      checked.to_meter = system.to_meter;
      checked.latitude_first = latitude_first;
      return checked;
    };
    shadow = std::make_unique<qvnconv::ShadowCheck>(
        options.inverse ? side(options.destination, given_destination, false, latitude_first_in)
                        : side(options.source, given_source, false, latitude_first_in),
        options.inverse ? side(options.source, given_source, true, latitude_first_out)
                        : side(options.destination, given_destination, true, latitude_first_out),
        options.comparison == qvnconv::Options::Comparison::kEvery);
  }
  std::vector<qvnconv::BatchConversion> batch_conversions;
  for (const auto& conversion : conversions)
    batch_conversions.push_back(shadow != nullptr ? shadow->checking(std::ref(*conversion))
                                                  : qvnconv::BatchConversion(std::ref(*conversion)));

  // Nothing left out in silence: said once, from the first conversion's objects. A
  // value not read whole refuses its definition, as in cs2cs, unless --lenient.
  const qvnconv::ModuleConversion::Notices notices = conversions[0]->notices();
  for (const auto& part : notices.partly_read) {
    if (options.lenient)
      std::fprintf(stderr, "qvnconv: warning: the %s definition \"%s\" has values not read whole: %s\n",
                   part.side.c_str(), part.definition.c_str(), part.readings.c_str());
    else
      std::fprintf(stderr, "qvnconv: %s definition \"%s\" refused: %s; --lenient converts with that\n",
                   part.side.c_str(), part.definition.c_str(), part.readings.c_str());
  }
  if (!options.lenient && !notices.partly_read.empty()) return kCannotStart;
  for (const std::string& line : notices.unused_entries) std::fprintf(stderr, "qvnconv: warning: %s\n", line.c_str());
  for (const std::string& line : notices.unreadable_shifts)
    std::fprintf(stderr, "qvnconv: warning: %s\n", line.c_str());
  for (const std::string& line : notices.not_applied) std::fprintf(stderr, "qvnconv: warning: %s\n", line.c_str());
  for (const std::string& line : notices.grid_shifts)
    std::fprintf(stderr, "qvnconv: %s: %s\n", options.strict ? "error" : "warning", line.c_str());
  if (options.strict && !notices.grid_shifts.empty()) return kCannotStart;
  if (options.verbose) std::fputs(conversions[0]->held_definitions().c_str(), stdout);

  qvnconv::OutputStyle style;
  style.geographic = conversions[0]->destination_geographic();
  style.latitude_first = latitude_first_out;
  style.echo = options.echo;
  style.number_format = options.number_format;
  style.dms = options.dms;
  style.error_text = options.error_text;
  qvnconv::Converter converter({conversions[0]->source_geographic(), latitude_first_in, options.control}, style,
                               std::move(batch_conversions), stdout, stderr);

  bool unreadable = false;
  const std::vector<std::string> stdin_only{"-"};
  for (const std::string& file : options.files.empty() ? stdin_only : options.files) {
    if (converter.write_error() != 0) break;
    const bool standard_input = file == "-";
    std::FILE* in = standard_input ? stdin : std::fopen(file.c_str(), "r");
    const bool read = in != nullptr && converter.convert_stream(in, standard_input ? "<stdin>" : file);
    if (!read) {
      const int error = errno;
      converter.flush();
      std::fprintf(stderr, "qvnconv: cannot read %s: %s\n", file.c_str(), std::strerror(error));
      unreadable = true;
    }
    if (in != nullptr && !standard_input) std::fclose(in);
  }
  converter.flush();
  errno = 0;
  const int write_error = converter.write_error() != 0 ? converter.write_error()
                          : std::fflush(stdout) != 0   ? (errno != 0 ? errno : EIO)
                                                       : 0;
  if (write_error != 0) {
    std::fprintf(stderr, "qvnconv: cannot write the output: %s\n", std::strerror(write_error));
    return kInputTrouble;
  }

  // Said after the output, once: an answer that differs from cs2cs's.
  bool differs = false;
  if (shadow != nullptr) {
    const qvnconv::CheckVerdict verdict = shadow->finish();
    differs = verdict.differs && options.strict;
    const char* kind = differs ? "error" : "warning";
    for (const std::string& line : verdict.lines)
      std::fprintf(stderr, "qvnconv: %s%s\n", line[0] == ' ' ? "" : (std::string(kind) + ": ").c_str(), line.c_str());
  }

  std::set<int32_t> failures;
  for (const auto& conversion : conversions)
    failures.insert(conversion->failure_codes().begin(), conversion->failure_codes().end());
  for (int32_t code : failures)
    std::fprintf(stderr, "qvnconv: points not converted: %s\n", qvnconv::describe_failure(host, code).c_str());
  const bool trouble = unreadable || converter.saw_lines_without_coordinates() || !failures.empty() || differs;
  return trouble ? kInputTrouble : kDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
#ifndef _WIN32
  if (!args.empty() && args[0] == qvnconv::kCheckerArgument)
    return qvnconv::run_checker_process(std::vector<std::string>(args.begin() + 1, args.end()));
#endif
  std::string error;
  const auto options = qvnconv::parse_arguments(args, error);
  if (!options) {
    std::fprintf(stderr, "qvnconv: %s (qvnconv -h shows the usage)\n", error.c_str());
    return kCannotStart;
  }
  if (options->help) {
    std::fputs(qvnconv::usage().c_str(), stdout);
    return written(kDone);
  }
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  return run(*options);
}
