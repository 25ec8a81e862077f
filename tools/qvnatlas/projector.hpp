// Longitude and latitude through the module: a geographic object and the map's
// object, made by the module's create service and converted by its transform service,
// both through our host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry.hpp"
#include "qvnhost.hpp"

namespace qvnatlas {

class Projector {
 public:
  // Both objects, or null and the host's text for the module's refusal in `refusal`.
  static std::unique_ptr<Projector> make(qvnhost::Host& host, const qvnhost::Module& module,
                                         const std::string& definition, std::string& refusal);
  ~Projector();
  Projector(const Projector&) = delete;
  Projector& operator=(const Projector&) = delete;

  // Every point in one call per batch; a point the module cannot convert comes back
  // as NaN, whether the module marked it with its missing value or ended the call.
  std::vector<XY> project(const std::vector<LonLat>& points);

  // Coordinates as the module gives them back, in the map's units (geographic: degrees).
  XY convert(LonLat point, double* height = nullptr);

  const qvn::CoordSystem& map() const { return *map_; }

 private:
  Projector(qvnhost::Host& host, const qvnhost::Module& module) : host_(host), module_(module) {}
  int32_t transform(int32_t count, double* x, double* y, double* z);

  qvnhost::Host& host_;
  const qvnhost::Module& module_;
  qvn::CoordSystem* geographic_ = nullptr;
  qvn::CoordSystem* map_ = nullptr;
};

// "<host message text> (code N)" for a refusal or a call-ending code.
std::string describe_code(const qvnhost::Host& host, int32_t code);

}  // namespace qvnatlas
