// The module behind qvnconv's batches: two coordinate-system objects made by the
// module's create service and its transform service, called through our host.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "qvnhost.hpp"
#include "value_reading.hpp"

namespace qvnconv {

// How messages name the two definitions: as the user gave them, so with -I the
// conversion's source is the user's destination.
struct SideNames {
  const char* source = "source";
  const char* destination = "destination";
};

class ModuleConversion {
 public:
  // Both objects made, or nothing and in `refusal` a line naming the refused
  // definition with the host's message text for the module's error code.
  static std::unique_ptr<ModuleConversion> make(qvnhost::Host& host, const qvnhost::Module& module,
                                                const std::string& source, const std::string& destination,
                                                std::string& refusal, const SideNames& names = {});
  ~ModuleConversion();
  ModuleConversion(const ModuleConversion&) = delete;
  ModuleConversion& operator=(const ModuleConversion&) = delete;

  // The side's coordinates are angles: a geographic system, or ob_tran turning one.
  bool source_geographic() const;
  bool destination_geographic() const;
  const qvn::CoordSystem& source_system() const { return *source_; }
  const qvn::CoordSystem& destination_system() const { return *destination_; }

  // A definition with values that the module did not read whole (+lat_0=46,5 read as
  // 46), or with a towgs84 of other than 3 or 7 values: which side, the definition as
  // the user gave it, and what was read of each such value.
  struct PartlyRead {
    std::string side, definition, readings;
  };
  // What the module leaves out of the two definitions, one line each: a grid-shift
  // datum (no grid is applied, the points pass that step unshifted), the entries
  // that no lookup of the module used, and a datum shift by a towgs84 value that read
  // as no number (every point it reaches fails); and the values not read whole.
  // Also what the module reads and does not apply: a lon_0 on a geographic or
  // geocentric system, a datum's own entry that the definition's entry of the same
  // key replaces (+datum=WGS84 +towgs84=1,2,3), and a towgs84 on one side when the
  // other names no datum (the module then shifts neither side).
  struct Notices {
    std::vector<std::string> grid_shifts, unused_entries, unreadable_shifts, not_applied;
    std::vector<PartlyRead> partly_read;
  };
  Notices notices() const;

  // Both definitions as the module holds them, an entry a line, the ones that no lookup
  // used marked "# unused" and the values not read whole with what was read (what -v
  // prints).
  std::string held_definitions() const;

  // The whole batch in one transform call, heights included. When a call ends with a
  // code instead of marking the failing point, the batch is redone point by point so
  // that only the points that fail are lost; those come back with NaN in x and y, and
  // the code is kept for failure_codes(). Between two systems whose z is a height, z
  // comes back as it was given; a geographic result's longitude in cs2cs's range.
  void operator()(int32_t count, double* x, double* y, double* z);

  const std::set<int32_t>& failure_codes() const { return failure_codes_; }

 private:
  // How a geographic result's longitude is brought into cs2cs's range, -180 to 180
  // degrees, which the module leaves as its stages give it: not at all, wholly, as
  // before the destination's prime meridian is taken off (that side has +over), or
  // around the destination's +lon_wrap centre as cs2cs brings it there.
  enum class LongitudeRange { kAsGiven, kWrapped, kWrappedBeforeDestinationMeridian, kAroundWrapCentre };
  static LongitudeRange longitude_range(const qvn::CoordSystem& source, const qvn::CoordSystem& destination);

  ModuleConversion(qvnhost::Host& host, const qvnhost::Module& module) : host_(host), module_(module) {}
  int32_t transform(int32_t count, double* x, double* y, double* z);
  int32_t transform_one(double& x, double& y, double& z);

  qvnhost::Host& host_;
  const qvnhost::Module& module_;
  qvn::CoordSystem* source_ = nullptr;
  qvn::CoordSystem* destination_ = nullptr;
  std::string source_text_, destination_text_;
  SideNames names_;
  std::vector<PartReading> source_readings_, destination_readings_;
  bool geocentric_ = false;  // a side's z is a coordinate; otherwise both are heights
  LongitudeRange longitude_range_ = LongitudeRange::kAsGiven;
  std::vector<double> saved_;
  std::set<int32_t> failure_codes_;
};

// "<host message text> (code N)" for a code that ended a transform call.
std::string describe_failure(const qvnhost::Host& host, int32_t code);

}  // namespace qvnconv
