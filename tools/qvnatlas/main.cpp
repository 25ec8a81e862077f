// qvnatlas: an atlas of the module's projections. Each identifier's example definition
// is drawn by the real qvncart module, loaded into our host, as one SVG page; the
// pages and a gallery (index.html) go into one folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "atlas.hpp"
#include "sample_definitions.hpp"

namespace {

// Reads the command line, gathers everything one atlas run needs into a job, checks it, then has
// the module draw it. The checks run from cheap to costly: options, identifiers against the
// module's table, definitions, land, and only then the output folder and the loading of the
// module. Each of these steps stops the run through usage_error with exit code 2. Once drawing has
// begun, problems are collected instead, printed at the end, and turn the exit code into 1.
constexpr const char* kUsage =
    "usage: qvnatlas [--out DIR] [--definitions FILE] [--land FILE] [--module PATH] [--threads N]\n"
    "                [--montage FILE] [identifier ...]\n"
    "  Draws one SVG page per projection identifier (all of the module's table when none is\n"
    "  named) and index.html into DIR (default: atlas).\n"
    "  --definitions  sample definitions, one per identifier (default: the tree's\n"
    "                 data/sample_definitions.txt)\n"
    "  --land         land rings (default: the tree's data/land_110m.txt)\n"
    "  --module       the module to load (default: $QVNCART_SO, else the build's qvncart.so)\n"
    "  --threads      pages made side by side (default: one per core, up to 8)\n"
    "  --montage      also the pages side by side in one SVG file, four a row\n";

// The table's projection rows, in table order.
std::vector<qvn::ListedRow> projection_rows() {
  std::vector<qvn::ListedRow> rows;
  for (int32_t i = 0; i < qvn::listed_rows(qvn::NamedTable::kProjections); ++i)
    rows.push_back(qvn::listed_row(qvn::NamedTable::kProjections, i));
  return rows;
}

// The row of an identifier, spelt exactly as the row spells it, or null.
const qvn::ListedRow* row_named(const std::vector<qvn::ListedRow>& rows, const std::string& id) {
  // The result points into the caller's vector, so it is good only while that vector lives
  // unchanged; main copies the row into the job.
  for (const qvn::ListedRow& row : rows)
    if (id == row.name) return &row;
  return nullptr;
}

int usage_error(const std::string& message) {
  std::fprintf(stderr, "qvnatlas: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "atlas";
  std::string definitions = qvnsamples::kSampleDefinitionsFile;
  std::string land = QVN_SOURCE_DIR "/data/land_110m.txt";
  const char* environment = std::getenv("QVNCART_SO");
  // An empty QVNCART_SO counts as unset. The --module option writes to this same string later, so
  // it wins over both the environment and the build's path.
  std::string module_path = environment != nullptr && *environment != '\0' ? environment : QVNCART_SO;
  // hardware_concurrency may return 0 when the count is unknown; the inner max makes that 1.
  // Sixteen cores give 8.
  int threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  std::vector<std::string> ids;

  struct Option {
    const char* name;
    std::string* value;
  };
  std::string threads_text, montage;
  // Every option takes a value and stores it as text through its pointer, so a new one needs just
  // a string and an entry here, plus its line in the usage text.
  const Option options[] = {{"--out", &folder},         {"--definitions", &definitions}, {"--land", &land},
                            {"--module", &module_path}, {"--threads", &threads_text}, {"--montage", &montage}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const Option* option = nullptr;
    for (const Option& o : options)
      if (arg == o.name) option = &o;
    if (option == nullptr && arg[0] == '-') return usage_error("unknown option " + arg);
    if (option == nullptr) {
      ids.push_back(arg);
      continue;
    }
    // The next argument is taken as the value whatever it looks like: "--out --land" names a
    // folder "--land".
    if (++i == argc) return usage_error(arg + " needs a value");
    *option->value = argv[i];
  }
  if (!threads_text.empty()) {
    char* end = nullptr;
    const long n = std::strtol(threads_text.c_str(), &end, 10);
    // The end pointer catches trailing text such as "8x"; a number too big for long is clamped by
    // strtol and fails the upper bound.
    if (*end != '\0' || n < 1 || n > 64) return usage_error("--threads takes a number from 1 to 64");
    threads = static_cast<int>(n);
  }

  qvnatlas::AtlasJob job;
  job.folder = folder;
  job.threads = threads;
  const std::vector<qvn::ListedRow> table = projection_rows();
  if (ids.empty()) {
    job.rows = table;
  } else {
    // Rows follow the order of the command line, and an identifier named twice gives two rows.
    for (const std::string& id : ids) {
      const qvn::ListedRow* row = row_named(table, id);
      if (row == nullptr) return usage_error("\"" + id + "\" is not a projection identifier of the module");
      job.rows.push_back(*row);
    }
  }

  std::string error;
  job.examples = qvnatlas::read_examples(definitions, error);
  if (job.examples.empty()) return usage_error(error.empty() ? definitions + " holds no definitions" : error);
  for (const qvn::ListedRow& row : job.rows)
    if (job.examples.count(row.name) == 0) return usage_error(definitions + " has no definition for " + row.name);
  // The reverse check covers the whole file, even when only a few identifiers were asked for, so a
  // misspelt entry stops any run.
  for (const auto& [id, example] : job.examples)
    if (row_named(table, id) == nullptr)
      return usage_error(definitions + " names \"" + id + "\", which is not a projection identifier of the module");
  job.land = qvnatlas::read_land(land, error);
  if (job.land.empty()) return usage_error(error.empty() ? land + " holds no polygons" : error);

  std::error_code ec;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(folder, ec);
  if (ec) return usage_error("cannot make " + folder + ": " + ec.message());

  const auto start = std::chrono::steady_clock::now();
  // Declared before the module, so that it is destroyed after it.
  qvnhost::Host host;
  host.record_calls = false;
  std::string why;
  const auto module = qvnhost::Module::load(host, module_path, &why);
  if (module == nullptr) return usage_error("cannot load " + module_path + ": " + why);
  std::vector<std::string> problems = qvnatlas::make_atlas(host, *module, job);
  if (!montage.empty() && !qvnatlas::write_montage(job, montage)) problems.push_back("cannot write " + montage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  for (const std::string& problem : problems) std::fprintf(stderr, "qvnatlas: %s\n", problem.c_str());
  // The count is of the rows asked for, and the line is printed even when problems were reported.
  std::printf("qvnatlas: %zu pages and index.html in %s (%.1f s, %d threads)\n", job.rows.size(), folder.c_str(),
              seconds, threads);
  return problems.empty() ? 0 : 1;
}
