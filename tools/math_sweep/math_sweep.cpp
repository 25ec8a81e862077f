// math_sweep: for every operation PROJ lists that maps geographic coordinates to
// plane ones, counts the points of a world-wide sweep at which PROJ calls asin or
// acos with a NaN or an argument beyond [-1, 1], or gets an infinite sinh or cosh.
// The program links the copy of PROJ's archive in which those calls are renamed and
// answers them here with the platform's own values, so PROJ computes exactly what it
// would unrenamed while every call is looked at. The module answers the same calls
// with its checked functions, which raise a host exception; the points counted here
// are where that happens.
#include <proj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sample_definitions.hpp"

namespace {

enum Function { kAsin, kAcos, kSinh, kCosh, kFunctionCount };
constexpr const char* kFunctionNames[kFunctionCount] = {"asin", "acos", "sinh", "cosh"};

// What the renamed functions saw during the current point of this thread: the first
// argument out of range per function.
struct PointCalls {
  bool out_of_range[kFunctionCount];
  double argument[kFunctionCount];
};
thread_local PointCalls g_point;

void note(Function f, double v) {
  if (g_point.out_of_range[f]) return;
  g_point.out_of_range[f] = true;
  g_point.argument[f] = v;
}

}  // namespace

extern "C" {
double qvn_dependency_asin(double v) {
  if (std::isnan(v) || std::fabs(v) > 1) note(kAsin, v);
  return std::asin(v);
}
double qvn_dependency_acos(double v) {
  if (std::isnan(v) || std::fabs(v) > 1) note(kAcos, v);
  return std::acos(v);
}
double qvn_dependency_sinh(double v) {
  const double r = std::sinh(v);
  if (std::isinf(r)) note(kSinh, v);
  return r;
}
double qvn_dependency_cosh(double v) {
  const double r = std::cosh(v);
  if (std::isinf(r)) note(kCosh, v);
  return r;
}
}

namespace {

constexpr double kDegree = M_PI / 180;

// Keys without which PROJ refuses an identifier, or which give it a useful shape: the
// sample definition's for the module's identifiers (data/sample_definitions.txt), these
// for PROJ's identifiers that the module does not have.
struct Extra {
  const char* id;
  const char* keys;
};
constexpr Extra kExtras[] = {
    {"ccon", "+lat_1=52"},
    {"misrsom", "+path=30"},
    {"sch", "+plat_0=30 +plon_0=20 +phdg_0=45"},
};

// The two figures every identifier is tried with, and the radius that scales the
// inverse grid.
struct Figure {
  const char* keys;
  double radius;
};
constexpr Figure kFigures[] = {{"+R=6370997", 6370997}, {"+ellps=WGS84", 6378137}};

// The forward sweep over the world, the inverse over a square of plane points, and
// the inverse of the forward sweep's results: points a projection really produces.
enum Direction { kForward, kInverse, kBack, kDirectionCount };
constexpr const char* kDirectionNames[kDirectionCount] = {"fwd", "inv", "inv of fwd"};

struct Tally {
  long points = 0;  // points at which the function was called out of range
  long finite = 0;  // of those, the points PROJ still answered with a finite result
  PJ_COORD first_origin{}, first_in{}, first_out{};
  double first_argument = 0;
};

struct Row {
  Direction direction;
  Function function;
  Tally tally;
};

// One definition to sweep, and what came of it.
struct Job {
  std::string definition;
  double radius;
  std::string note;  // why it was not swept
  std::vector<Row> rows;
  long points = 0;
};

std::string extra_keys(const std::map<std::string, qvnsamples::SampleDefinition>& samples, const char* id) {
  if (const auto sample = samples.find(id); sample != samples.end()) {
    // The sample's words after its +proj, without its figure.
    const std::string keys = qvnsamples::without_figure(sample->second.definition);
    const size_t end_of_proj = keys.find(' ');
    return end_of_proj == std::string::npos ? "" : keys.substr(end_of_proj);
  }
  for (const Extra& e : kExtras)
    if (std::string(id) == e.id) return std::string(" ") + e.keys;
  return "";
}

// One point through PROJ, adding what it made PROJ call to the tallies; origin is the
// sweep's point the input came from. Returns PROJ's result.
PJ_COORD sweep_point(PJ* p, PJ_DIRECTION direction, PJ_COORD in, PJ_COORD origin, Tally* tallies) {
  g_point = {};
  const PJ_COORD out = proj_trans(p, direction, in);
  proj_errno_reset(p);
  const bool finite = std::isfinite(out.xy.x) && std::isfinite(out.xy.y);
  for (int f = 0; f < kFunctionCount; ++f) {
    if (!g_point.out_of_range[f]) continue;
    Tally& t = tallies[f];
    if (t.points++ == 0) {
      t.first_origin = origin;
      t.first_in = in;
      t.first_out = out;
      t.first_argument = g_point.argument[f];
    }
    t.finite += finite;
  }
  return out;
}

// Latitudes of the forward sweep: whole degrees beyond both poles, and points a
// hair beyond each pole (the second within PROJ's own tolerance there).
std::vector<double> forward_latitudes() {
  std::vector<double> lats;
  for (int lat = -100; lat <= 100; ++lat) lats.push_back(lat);
  for (double beyond : {1e-9, 5e-11}) {
    lats.push_back(90 + beyond);
    lats.push_back(-90 - beyond);
  }
  return lats;
}

void sweep(PJ* p, Job* job) {
  static const std::vector<double> lats = forward_latitudes();
  Tally tallies[kDirectionCount][kFunctionCount];
  for (int lon = -200; lon <= 200; ++lon)
    for (double lat : lats) {
      const PJ_COORD geographic = proj_coord(lon * kDegree, lat * kDegree, 0, 0);
      const PJ_COORD plane = sweep_point(p, PJ_FWD, geographic, geographic, tallies[kForward]);
      ++job->points;
      if (!std::isfinite(plane.xy.x) || !std::isfinite(plane.xy.y)) continue;
      sweep_point(p, PJ_INV, plane, geographic, tallies[kBack]);
      ++job->points;
    }
  for (int i = -300; i <= 300; ++i)
    for (int j = -300; j <= 300; ++j) {
      const PJ_COORD plane = proj_coord(i * 0.01 * job->radius, j * 0.01 * job->radius, 0, 0);
      sweep_point(p, PJ_INV, plane, plane, tallies[kInverse]);
      ++job->points;
    }
  for (int d = 0; d < kDirectionCount; ++d)
    for (int f = 0; f < kFunctionCount; ++f)
      if (tallies[d][f].points > 0) job->rows.push_back({Direction(d), Function(f), tallies[d][f]});
}

// Each worker has a PROJ context of its own, network off and silent, and takes the
// next job until none is left.
void work(std::vector<Job>* jobs, std::atomic<size_t>* next) {
  PJ_CONTEXT* ctx = proj_context_create();
  proj_context_set_enable_network(ctx, 0);
  proj_log_func(ctx, nullptr, [](void*, int, const char*) {});
  for (size_t i = (*next)++; i < jobs->size(); i = (*next)++) {
    Job& job = (*jobs)[i];
    PJ* p = proj_create(ctx, job.definition.c_str());
    if (p == nullptr) {
      job.note = std::string("refused (") + proj_context_errno_string(ctx, proj_context_errno(ctx)) + ")";
      continue;
    }
    if (!proj_angular_input(p, PJ_FWD) || proj_angular_output(p, PJ_FWD))
      job.note = "not a map projection";
    else
      sweep(p, &job);
    proj_destroy(p);
  }
  proj_context_destroy(ctx);
}

std::string result_text(PJ_COORD out, const char* unit) {
  char text[96];
  if (std::isfinite(out.xy.x) && std::isfinite(out.xy.y))
    std::snprintf(text, sizeof text, "%.17g %.17g %s", out.xy.x, out.xy.y, unit);
  else if (out.xy.x == HUGE_VAL)
    std::snprintf(text, sizeof text, "HUGE_VAL (error)");
  else
    std::snprintf(text, sizeof text, "%g %g", out.xy.x, out.xy.y);
  return text;
}

void print_row(const Job& job, const Row& r) {
  const Tally& t = r.tally;
  std::printf("%s  %s  %s  %ld points, %ld finite\n", job.definition.c_str(), kDirectionNames[r.direction],
              kFunctionNames[r.function], t.points, t.finite);
  if (r.direction == kForward)
    std::printf("    first: lon %.17g lat %.17g deg (%.17g %.17g rad)", t.first_in.xy.x / kDegree,
                t.first_in.xy.y / kDegree, t.first_in.xy.x, t.first_in.xy.y);
  else
    std::printf("    first: x %.17g y %.17g m", t.first_in.xy.x, t.first_in.xy.y);
  if (r.direction == kBack)
    std::printf(" (forward of lon %.17g lat %.17g deg)", t.first_origin.xy.x / kDegree, t.first_origin.xy.y / kDegree);
  std::printf(", %s(%.17g), PROJ gives %s\n", kFunctionNames[r.function], t.first_argument,
              result_text(t.first_out, r.direction == kForward ? "m" : "rad").c_str());
}

}  // namespace

int main() {
  std::string error;
  const auto samples = qvnsamples::read_sample_definitions(qvnsamples::kSampleDefinitionsFile, error);
  if (samples.empty()) {
    std::fprintf(stderr, "math_sweep: %s\n", error.c_str());
    return 1;
  }
  std::vector<Job> jobs;
  for (const PJ_OPERATIONS* op = proj_list_operations(); op->id != nullptr; ++op)
    for (const Figure& figure : kFigures)
      jobs.push_back({std::string("+proj=") + op->id + extra_keys(samples, op->id) + " " + figure.keys, figure.radius,
                      {}, {}, 0});

  const auto start = std::chrono::steady_clock::now();
  std::atomic<size_t> next = 0;
  std::vector<std::thread> workers;
  for (unsigned n = std::max(1u, std::thread::hardware_concurrency()); n > 0; --n)
    workers.emplace_back(work, &jobs, &next);
  for (std::thread& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  long points = 0, swept = 0;
  for (const Job& job : jobs) {
    if (!job.note.empty()) std::printf("%s: %s\n", job.note.c_str(), job.definition.c_str());
    points += job.points;
    swept += job.note.empty();
  }
  std::printf("\nout-of-range calls: definition, direction, function, points, points PROJ still answered\n");
  for (const Job& job : jobs)
    for (const Row& r : job.rows) print_row(job, r);
  std::printf("\n%ld definitions swept, %ld points, %.1f s on %zu threads\n", swept, points, seconds, workers.size());
  return 0;
}
