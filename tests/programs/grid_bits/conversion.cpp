/*
 * Runs every definition of the grid through the module and writes the results as text that can be
 * compared byte for byte. For each definition, Converter creates both coordinate systems, converts
 * the forward points, feeds their images back as inverse points and ends both objects. Calls into
 * the module go through call(), which guards against raises and compares the floating-point state
 * before and after. A converter must load first, then convert, then finish, which unloads the
 * module and reports the blocks still live.
 */
#include "conversion.hpp"

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "float_control.hpp"
#include "object_end.hpp"
#include "platform.hpp"
#include "qvnhost.hpp"

namespace gridbits {
namespace {

// Limits the lines printed, not the count: later faults are still counted and finish() gives the
// total.
constexpr int kFaultsShown = 20;

uint64_t bits_of(double v) { return std::bit_cast<uint64_t>(v); }
// Matches one exact bit pattern, so other NaNs do not count as missing.
bool is_missing(double v) { return bits_of(v) == bits_of(qvn::kMissingValue); }

// The text of a line, numbers in hexadecimal: doubles as their 16-digit bit patterns.
class Line {
 public:
  Line& text(const char* s) {
    line_ += s;
    return *this;
  }
  Line& text(const std::string& s) { return text(s.c_str()); }
  Line& bits(double v) {
    char digits[17] = {};
    const uint64_t b = bits_of(v);
    // Takes four bits at a time from the top, shifting by 60 down to 0, so 1.0 becomes
    // 3ff0000000000000.
    for (int i = 0; i < 16; ++i) digits[i] = "0123456789abcdef"[(b >> (60 - 4 * i)) & 15];
    if (!line_.empty()) line_ += ' ';
    return text(digits);
  }
  Line& number(int64_t v) {
    char digits[24];
    std::snprintf(digits, sizeof digits, " %lld", static_cast<long long>(v));
    return text(digits);
  }
  Line& raise(const qvnhost::RaiseEvent& event) {
    // Exactly enough: " raise " is 7 characters, the code 8, and the terminator 1.
    char digits[16];
    std::snprintf(digits, sizeof digits, " raise %08x", static_cast<unsigned>(event.code));
    text(digits);
    for (uint32_t arg : event.args) {
      std::snprintf(digits, sizeof digits, " %08x", static_cast<unsigned>(arg));
      text(digits);
    }
    return *this;
  }
  void write(std::FILE* out) {
    line_ += '\n';
    std::fwrite(line_.data(), 1, line_.size(), out);
  }

 private:
  std::string line_;
};

class Converter {
 public:
  Converter(std::FILE* out, std::FILE* faults) : out_(out), faults_(faults) {}

  bool load() {
    std::string why;
    label_ = "module";
    call("load", [&] { module_ = qvnhost::Module::load(host_, QVNCART_SO, &why); });
    if (module_ == nullptr) {
      std::fprintf(faults_, "cannot load the module: %s\n", why.c_str());
      return false;
    }
    // The version record names the platform, so only the state is compared.
    qvn::VersionRecord version;
    call("tkvercn1", [&] { module_->version(&version); });
    return true;
  }

  void convert(const Definition& d) {
    label_ = d.label;
    Line().text("def " + d.label + " | " + d.projected + " | " + d.geographic).write(out_);
    qvn::CoordSystem* geographic = create("geographic", d.geographic);
    qvn::CoordSystem* projected = create("projected", d.projected);
    if (geographic != nullptr && projected != nullptr) {
      // Heights are written only where a datum or a geocentric system is involved; otherwise the z
      // column is left out of both input and result.
      const bool heights =
          geographic->datum_type != 0 || projected->datum_type != 0 || projected->is_geocentric;
      std::vector<Point> forward;
      {
        // The block ends the host's own arithmetic before transform(), so the module is called in
        // the state under test.
        const qvnhost::HostArithmetic own;
        forward = forward_points(d, projected->lon_0);
      }
      transform("forward", geographic, projected, forward, heights);
      std::vector<Point> inverse;
      {
        const qvnhost::HostArithmetic own;
        // By now forward holds the results, because transform() overwrote the points it was given.
        inverse = inverse_points(forward, projected->a, projected->from_meter);
      }
      transform("inverse", projected, geographic, inverse, heights);
    }
    end("projected", projected);
    end("geographic", geographic);
  }

  void finish() {
    label_ = "module";
    call("release", [&] { module_->release(); });
    call("unload", [&] { module_.reset(); });
    // Counted after release and unload, so that what remains is what the module did not give back.
    Line().text("live blocks").number(static_cast<int64_t>(host_.live_blocks())).write(out_);
    if (fault_count_ > kFaultsShown) std::fprintf(faults_, "... %d calls in all\n", fault_count_);
  }

  int fault_count() const { return fault_count_; }

 private:
  // One call into the module, under the host's raise guard: true when it raised.
  bool call(const std::string& what, const std::function<void()>& f, qvnhost::RaiseEvent* raised = nullptr) {
    // Set before the call so that it names the call in progress while the module runs.
    std::snprintf(current_activity, sizeof current_activity, "%s: %s", label_.c_str(), what.c_str());
    const qvnhost::FloatControl before = qvnhost::read_float_control();
    const bool result = host_.run_guarded(f, raised);
    const qvnhost::FloatControl after = qvnhost::read_float_control();
    if (after != before) {
      if (++fault_count_ <= kFaultsShown)
        std::fprintf(faults_,
                     "%s: after %s%s: x87 control %04x -> %04x, x87 flags %02x -> %02x, mxcsr %08x -> %08x\n",
                     label_.c_str(), what.c_str(), result ? " (raised)" : "", before.x87_control,
                     after.x87_control, before.x87_flags, after.x87_flags, before.mxcsr, after.mxcsr);
      // Without this, one change would be charged to every later call as well.
      qvnhost::write_float_control(before);  // every call starts in the state the host set
    }
    return result;
  }

  qvn::CoordSystem* create(const char* role, const std::string& definition) {
    int32_t error = 0;
    qvn::CoordSystem* cs = nullptr;
    qvnhost::RaiseEvent event;
    // Old calls are cleared so that the error reports listed below belong to this creation.
    host_.clear_calls();
    const bool raised = call(
        std::string("create ") + role, [&] { cs = module_->create(definition.c_str(), &error); }, &event);
    Line line;
    line.text("create ").text(role).text(" error").number(error).text(cs == nullptr ? " refused" : "");
    for (const qvnhost::Call& report : host_.calls_to(qvn::kErrorReport)) {
      line.text(" report");
      for (int64_t arg : report.args) line.number(arg);
    }
    if (raised) line.raise(event);
    line.write(out_);
    host_.clear_calls();
    // After a raise the pointer is not used, even if it was assigned, and convert() then skips
    // both directions.
    return raised ? nullptr : cs;
  }

  void end(const char* role, qvn::CoordSystem* cs) {
    if (cs != nullptr) call(std::string("end ") + role, [&] { qvnhost::end_object(host_, cs); });
  }

  // Converts the points in one call; when the module raises, once more one point a
  // call, so that each raise is seen with its point. The points become the results.
  void transform(const char* direction, qvn::CoordSystem* src, qvn::CoordSystem* dst,
                 std::vector<Point>& points, bool heights) {
    const int32_t n = static_cast<int32_t>(points.size());
    // The module converts in place, so it gets copies; points keeps the inputs for the output
    // lines and for a second try after a raise.
    std::vector<double> x(n), y(n), z(n);
    for (int32_t i = 0; i < n; ++i) x[i] = points[i].x, y[i] = points[i].y, z[i] = points[i].z;
    int32_t code = 0;
    qvnhost::RaiseEvent event;
    const bool raised = call(
        direction, [&] { code = module_->transform(src, dst, n, 1, x.data(), y.data(), z.data()); }, &event);
    if (!raised) {
      int32_t failed = 0;
      // Counts only points that became missing here, not those that went in as missing.
      for (int32_t i = 0; i < n; ++i) failed += is_missing(x[i]) && !is_missing(points[i].x);
      Line header;
      header.text(direction).text(" code").number(code).text(" errors").number(src->error).number(dst->error);
      header.text(" failed").number(failed).write(out_);
      for (int32_t i = 0; i < n; ++i) {
        // The reference is to the shared line_, which the next point_line() resets, so each line
        // must be written before the next is begun.
        Line& line = point_line(points[i], heights).bits(x[i]).bits(y[i]);
        if (heights) line.bits(z[i]);
        line.write(out_);
        points[i] = {x[i], y[i], z[i]};
      }
      return;
    }
    Line().text(direction).raise(event).text(": one point a call").write(out_);
    for (int32_t i = 0; i < n; ++i) {
      // A fresh copy from the untouched inputs; a point that raises keeps its input in points, and
      // whatever was half converted is dropped.
      Point p = points[i];
      const std::string what = std::string(direction) + " point " + std::to_string(i);
      const bool point_raised = call(
          what, [&] { code = module_->transform(src, dst, 1, 1, &p.x, &p.y, &p.z); }, &event);
      Line& line = point_line(points[i], heights);
      if (point_raised) {
        line.raise(event);
      } else {
        line.bits(p.x).bits(p.y);
        if (heights) line.bits(p.z);
        line.text(" code").number(code).text(" errors").number(src->error).number(dst->error);
        points[i] = p;
      }
      line.write(out_);
    }
  }

  Line& point_line(const Point& p, bool heights) {
    // Starts afresh, which also removes the newline left by the last write().
    line_ = Line();
    line_.bits(p.x).bits(p.y);
    if (heights) line_.bits(p.z);
    return line_.text(" ->");
  }

  // Declared before module_ so that it is destroyed after it, as the module needs its host until
  // it is unloaded.
  qvnhost::Host host_;
  std::unique_ptr<qvnhost::Module> module_;
  std::FILE* out_;
  std::FILE* faults_;
  int fault_count_ = 0;
  std::string label_;
  Line line_;
};

}  // namespace

int convert_grid(const std::vector<Definition>& grid, std::FILE* out, std::FILE* faults) {
  Converter converter(out, faults);
  if (!converter.load()) return -1;
  for (const Definition& d : grid) converter.convert(d);
  converter.finish();
  // Zero means that no call changed the state; -1 is kept for a failed load.
  return converter.fault_count();
}

}  // namespace gridbits
