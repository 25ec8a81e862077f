/*
 * Runs each converted point through PROJ's operation between the same two CRSs and measures how
 * far the two answers lie apart on the ground. The constructor builds the operation or records why
 * it could not; in that case proj_ stays null and check passes points by uncounted. Otherwise
 * check keeps running counts, the worst difference and the first one-sided failure, and verdict
 * turns these into text, calling explain for a single point. Nothing here locks, and the counts
 * and the PROJ context are shared by check and verdict, so calls on one checker must come one at a
 * time, with verdict after the last check.
 */
#include "shadow_checker.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "proj_api.hpp"

namespace qvnconv {
namespace {

constexpr double kTolerance = 1e-3;      // metres on the ground, heights included
// About 111319.49 m, a degree on a sphere of this radius, so the 1 mm tolerance is roughly 9e-9
// degrees of latitude.
constexpr double kMetresPerDegree = 6378137 * M_PI / 180;
constexpr double kDegreesPerRadian = 180 / M_PI;

// As cs2cs takes +key=value words: as a CRS.
std::string as_crs(const std::string& text) {
  // Text without a leading '+', such as EPSG:4326, goes through unchanged, and so does text that
  // already holds type=crs, which would otherwise get it twice.
  if (text.empty() || text[0] != '+' || text.find("type=crs") != std::string::npos) return text;
  return text + " +type=crs";
}

std::string length_text(double metres) {
  char buffer[48];
  // The unit follows the size: 0.0123 gives "12.3 mm", 25 gives "25.000 m" and 25000 gives "25.0
  // km".
  if (metres < 1) std::snprintf(buffer, sizeof buffer, "%.1f mm", metres * 1000);
  else if (metres < 1e4) std::snprintf(buffer, sizeof buffer, "%.3f m", metres);
  else std::snprintf(buffer, sizeof buffer, "%.1f km", metres / 1000);
  return buffer;
}

// A point as the user writes it: degrees or the side's unit, in the side's order. The
// module's angles are radians, PROJ's degrees.
std::string point_text(const double* xyz, const CheckedSide& side, bool radians) {
  // Pass radians as true for the module's coordinates and false for PROJ's answer, which is in
  // degrees already; on a side without angles the flag has no effect. The third coordinate is
  // never scaled.
  const double scale = side.angles && radians ? kDegreesPerRadian : 1;
  double x = xyz[0] * scale, y = xyz[1] * scale;
  // Both answers are held longitude or easting first, so the swap is for the printed text alone.
  if (side.latitude_first) std::swap(x, y);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, side.angles ? "%.9g %.9g %.3f" : "%.3f %.3f %.3f", x, y, xyz[2]);
  return buffer;
}

}  // namespace

// PROJ's context and the operation that cs2cs makes, as seen in the longitude-first
// order of the module (proj_normalize_for_visualization).
struct ShadowChecker::Proj {
  const ProjApi& api;
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  explicit Proj(const ProjApi& functions) : api(functions) {}
  // The operation was made in the context, so it goes first and the context last. Either may still
  // be null when the constructor gave up halfway.
  ~Proj() {
    if (operation != nullptr) api.destroy(operation);
    if (context != nullptr) api.context_destroy(context);
  }
  // Reads the context's latest error, so it has to be called before another PROJ call replaces it.
  std::string error_text() const {
    const char* text = api.context_errno_string(context, api.context_errno(context));
    return text != nullptr ? text : "no reason given";
  }
};

ShadowChecker::ShadowChecker(CheckedSide source, CheckedSide destination)
    : source_(std::move(source)), destination_(std::move(destination)) {
  std::string why;
  if (const ProjApi* api = proj_api(&why); api == nullptr) {
    unavailable_ = why;
  } else {
    // Held by a unique_ptr until everything has succeeded, so each failing branch below frees the
    // context by itself.
    auto proj = std::make_unique<Proj>(*api);
    proj->context = api->context_create();
    if (proj->context == nullptr) {
      unavailable_ = "PROJ cannot start";
    } else {
      // PROJ's messages (no database, a point out of range) are its own: the check says
      // what matters itself.
      api->log_func(proj->context, nullptr, [](void*, int, const char*) {});
      api->log_level(proj->context, PJ_LOG_NONE);
      // The parameters of the same names were moved from in the initializer list, so the text has
      // to come from the members.
      const std::string source = as_crs(source_.crs), destination = as_crs(destination_.crs);
      // Each step runs only if the one before gave an object. A refused source therefore leaves
      // destination_crs null as well, which is why the message below tests the source first.
      PJ* source_crs = api->create(proj->context, source.c_str());
      PJ* destination_crs = source_crs != nullptr ? api->create(proj->context, destination.c_str()) : nullptr;
      PJ* operation = destination_crs != nullptr ? api->create_crs_to_crs_from_pj(proj->context, source_crs,
                                                                                  destination_crs, nullptr, nullptr)
                                                 : nullptr;
      if (source_crs == nullptr || destination_crs == nullptr)
        unavailable_ = "PROJ refuses the " + std::string(source_crs == nullptr ? "source" : "destination") + " \"" +
                       (source_crs == nullptr ? source : destination) + "\" (" + proj->error_text() + ")";
      else if (operation == nullptr)
        unavailable_ = "PROJ finds no operation between them (" + proj->error_text() + ")";
      else if ((proj->operation = api->normalize_for_visualization(proj->context, operation)) == nullptr)
        unavailable_ = "PROJ cannot put the operation in longitude-first order (" + proj->error_text() + ")";
      // Normalizing yields an operation of its own, kept in proj->operation, so the plain
      // operation and both CRSs can go here whether or not it succeeded. The error texts above
      // have been read by now.
      for (PJ* object : {operation, destination_crs, source_crs})
        if (object != nullptr) api->destroy(object);
      // Ownership passes to proj_ only when no reason was recorded; the other methods take a
      // non-null proj_ to mean a usable operation.
      if (unavailable_.empty()) proj_ = proj.release();
    }
  }
}

ShadowChecker::~ShadowChecker() { delete proj_; }

void ShadowChecker::check(const CheckedPoint& point) {
  if (proj_ == nullptr) return;
  const double in_scale = source_.angles ? kDegreesPerRadian : 1;
  // HUGE_VAL in the fourth place tells PROJ that the point has no time.
  const PJ_COORD given = {{point.in[0] * in_scale, point.in[1] * in_scale, point.in[2], HUGE_VAL}};
  const PJ_COORD answer = proj_->api.trans(proj_->operation, PJ_FWD, given);
  // Clears the error a failing point leaves on the operation, so that it does not carry over to
  // the next one. Failure is judged from the coordinates below instead.
  proj_->api.errno_reset(proj_->operation);
  Compared compared{point, {answer.v[0], answer.v[1], answer.v[2]}, false, false, 0};
  compared.proj_failed = !std::isfinite(answer.v[0]) || !std::isfinite(answer.v[1]);
  compared.module_failed = !std::isfinite(point.out[0]) || !std::isfinite(point.out[1]);
  // Counted before the failure tests, so points that fail in both programs are part of the total
  // in the verdict.
  ++checked_;
  if (compared.proj_failed || compared.module_failed) {
    // Failing in both programs is agreement; only a failure on one side is counted, and the first
    // such point is kept as the example.
    if (compared.proj_failed == compared.module_failed) return;
    ++one_sided_;
    if (!have_one_sided_) first_one_sided_ = compared, have_one_sided_ = true;
    return;
  }
  double horizontal;
  if (destination_.angles) {
    // A degree of longitude shrinks with the cosine of the latitude, and out[1] is still in
    // radians as cos needs it. At latitude 60, 1e-6 degrees apart counts as 0.5e-6, about 0.056 m.
    // Longitudes a whole turn apart count as a difference too, which explain then names.
    const double east = (point.out[0] * kDegreesPerRadian - answer.v[0]) * std::cos(point.out[1]);
    const double north = point.out[1] * kDegreesPerRadian - answer.v[1];
    horizontal = std::hypot(east, north) * kMetresPerDegree;
  } else {
    horizontal = std::hypot(point.out[0] - answer.v[0], point.out[1] - answer.v[1]) * destination_.to_meter;
  }
  // The third coordinate is taken as metres, except on a geocentric side, where it is an axis in
  // the side's length unit like the other two.
  const double vertical = (point.out[2] - answer.v[2]) * (destination_.geocentric ? destination_.to_meter : 1);
  compared.metres = std::hypot(horizontal, vertical);
  if (!(compared.metres > kTolerance)) return;
  ++differing_;
  // The strict comparison keeps the earliest of equally distant points.
  if (!have_worst_ || compared.metres > worst_.metres) worst_ = compared, have_worst_ = true;
}

// What PROJ says of the operation it chose for the point, and what else tells the two
// answers apart.
std::vector<std::string> ShadowChecker::explain(const Compared& compared) {
  // Needs a non-null proj_, which verdict makes sure of before calling.
  std::vector<std::string> lines;
  const ProjApi& api = proj_->api;
  PJ_CONTEXT* context = proj_->context;
  const double in_scale = source_.angles ? kDegreesPerRadian : 1;
  const PJ_COORD given = {{compared.point.in[0] * in_scale, compared.point.in[1] * in_scale,
                           compared.point.in[2], HUGE_VAL}};
  // The point is transformed again because PROJ reports on the last operation used, and check may
  // have run other points since and has reset the error.
  api.trans(proj_->operation, PJ_FWD, given);
  // Must be read before the reset below clears it.
  const int error = api.context_errno(context);
  if (compared.proj_failed)
    lines.push_back("PROJ fails the point: " +
                    std::string(error != 0 && api.context_errno_string(context, error) != nullptr
                                    ? api.context_errno_string(context, error)
                                    : "no reason given"));
  api.errno_reset(proj_->operation);
  // The caller owns the returned object, hence the destroy at the end of this block.
  if (PJ* used = api.trans_get_last_used_operation(proj_->operation); used != nullptr) {
    const char* name = api.get_name(used);
    std::string line = std::string("cs2cs takes PROJ's operation \"") + (name != nullptr ? name : "?") + "\"";
    if (api.coordoperation_has_ballpark_transformation(context, used))
      line += ", a ballpark one that shifts no datum (PROJ knows no transformation between the datums for that "
              "place)";
    const double accuracy = api.coordoperation_get_accuracy(context, used);
    char text[160];
    // PROJ gives a negative accuracy when it knows none.
    if (accuracy >= 0) std::snprintf(text, sizeof text, ", accuracy %g m", accuracy);
    else std::snprintf(text, sizeof text, ", accuracy not stated");
    line += text;
    double west = 0, south = 0, east = 0, north = 0;
    const char* area = nullptr;
    if (api.get_area_of_use(context, used, &west, &south, &east, &north, &area) && area != nullptr) {
      std::snprintf(text, sizeof text, " (longitudes %g to %g, latitudes %g to %g)", west, east, south, north);
      // PROJ reports bounds of -1000 when they are unknown; the area's name is then given without
      // them.
      line += std::string(", for \"") + area + "\"" + (west > -1000 ? text : "");
    }
    lines.push_back(line);
    if (const char* pipeline = api.as_proj_string(context, used, PJ_PROJ_5, nullptr); pipeline != nullptr)
      lines.push_back(std::string("PROJ's steps: ") + pipeline);
    api.destroy(used);
  }
  if (!compared.proj_failed && !compared.module_failed) {
    // The point is already known to differ by more than the tolerance in all, so if its horizontal
    // part is within it, the height is the cause.
    const bool horizontal_same = destination_.angles
                                     ? std::hypot(compared.point.out[0] * kDegreesPerRadian - compared.proj[0],
                                                  compared.point.out[1] * kDegreesPerRadian - compared.proj[1]) *
                                               kMetresPerDegree < kTolerance
                                     : std::hypot(compared.point.out[0] - compared.proj[0],
                                                  compared.point.out[1] - compared.proj[1]) *
                                               destination_.to_meter < kTolerance;
    if (horizontal_same && !destination_.geocentric) {
      // With to_meter 0.3048 and a given height of 100, a PROJ height of 328.084 comes back to
      // 100.000, so PROJ only changed the unit.
      const bool in_unit = destination_.to_meter != 1 &&
                           std::fabs(compared.proj[2] * destination_.to_meter - compared.point.in[2]) < kTolerance;
      lines.push_back(std::string("only the heights differ: qvnconv writes the height as it was given, cs2cs ") +
                      (in_unit ? "writes it in the destination's unit" : "writes it shifted through the datums"));
    }
    // 190 here against -170 from PROJ gives 360 / 360, one turn; small differences round to 0 and
    // add no line.
    const double turns = destination_.angles
                             ? std::round((compared.point.out[0] * kDegreesPerRadian - compared.proj[0]) / 360)
                             : 0;
    if (turns != 0)
      lines.push_back("the longitudes are " + std::to_string(static_cast<long>(std::fabs(turns))) +
                      (std::fabs(turns) == 1 ? " whole turn" : " whole turns") +
                      " apart: cs2cs gives them in another range");
  }
  for (const CheckedSide* side : {&source_, &destination_})
    if (!side->module_definition.empty())
      lines.push_back("qvncart converts " + side->crs + " as \"" + side->module_definition + "\"");
  return lines;
}

CheckVerdict ShadowChecker::verdict() {
  CheckVerdict verdict;
  if (proj_ == nullptr) {
    if (unavailable_.empty()) return verdict;
    // PROJ answers, and refuses the conversion that qvnconv makes: they differ.
    const bool refused = unavailable_.rfind("PROJ refuses", 0) == 0 || unavailable_.rfind("PROJ finds", 0) == 0;
    // The refusal is recognised by the opening words of the constructor's messages, so rewording
    // those changes the verdict. "PROJ cannot start", for one, leaves differs false.
    return unchecked_verdict(unavailable_, refused);
  }
  const std::string checked = " of " + std::to_string(checked_) + " points checked";
  if (have_worst_) {
    verdict.lines.push_back(std::to_string(differing_) + checked + " differ from cs2cs's answer by more than 1 mm, by up to " + length_text(worst_.metres) + ": " +
                            point_text(worst_.point.in, source_, true) + " becomes " +
                            point_text(worst_.point.out, destination_, true) + " here and " +
                            point_text(worst_.proj, destination_, false) + " in cs2cs");
  }
  if (have_one_sided_) {
    const Compared& c = first_one_sided_;
    verdict.lines.push_back(std::to_string(one_sided_) + checked + " fail in one of the two programs only: " +
                            point_text(c.point.in, source_, true) +
                            (c.module_failed ? " fails here and becomes " + point_text(c.proj, destination_, false) +
                                                   " in cs2cs"
                                             : " becomes " + point_text(c.point.out, destination_, true) +
                                                   " here and fails in cs2cs"));
  }
  // Both findings above may be reported, but only one point is explained, the worst difference if
  // there is one. The two spaces mark follow-up lines, as CheckVerdict expects.
  if (have_worst_ || have_one_sided_) {
    verdict.differs = true;
    for (std::string& line : explain(have_worst_ ? worst_ : first_one_sided_))
      verdict.lines.push_back("  " + line);
  }
  return verdict;
}

CheckVerdict unchecked_verdict(const std::string& why, bool differs) {
  return {differs, {"no answer of cs2cs's to check the points with: " + why}};
}

}  // namespace qvnconv
