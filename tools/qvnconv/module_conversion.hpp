// The module behind qvnconv's batches: two coordinate-system objects made by the
// module's create service and its transform service, called through our host.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "qvnhost.hpp"

namespace qvnconv {

// Makes a coordinate-system object; on refusal returns nothing and a one-line
// reason built from the host's message text for the module's error code.
qvn::CoordSystem* create_system(qvnhost::Host& host, const qvnhost::Module& module,
                                const std::string& definition, std::string& refusal);

class ModuleConversion {
 public:
  ModuleConversion(qvnhost::Host& host, const qvnhost::Module& module, qvn::CoordSystem* source,
                   qvn::CoordSystem* destination, std::FILE* err);

  // The whole batch in one transform call. When a call ends with a code instead of
  // marking the failing point, the batch is redone point by point so that only the
  // points that fail are lost; those come back with NaN in x and y.
  void operator()(int32_t count, double* x, double* y, double* z);

  bool any_call_failed() const { return !reported_codes_.empty(); }

 private:
  int32_t transform(int32_t count, double* x, double* y, double* z);
  int32_t transform_one(double& x, double& y, double& z);
  void report(int32_t code);

  qvnhost::Host& host_;
  const qvnhost::Module& module_;
  qvn::CoordSystem* source_;
  qvn::CoordSystem* destination_;
  std::FILE* err_;
  bool pass_heights_;  // geocentric coordinates need z; heights beside angles pass through
  std::vector<double> saved_;
  std::set<int32_t> reported_codes_;
};

// True for a system whose coordinates are longitude and latitude.
bool is_geographic(const qvn::CoordSystem* system);
bool is_geocentric(const qvn::CoordSystem* system);

}  // namespace qvnconv
