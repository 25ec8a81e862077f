// Whether the module read each value of a definition whole. The module reads a
// number as far as the host's number reader takes it and drops the rest without a
// code: +lat_0=46,5 is 46, +zone=32abc is 32, +lon_0=abc is 0. qvnconv tells those
// values apart from the ones read whole, as cs2cs refuses them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "qvncart_host.hpp"
#include "qvnhost.hpp"

namespace qvnconv {

// How the module reads the value of a key: as an angle or an integer, by rules of its
// own; anything else as a number that the host reads, or as a word.
enum class ValueKind { kAngle, kInteger, kOther };
ValueKind value_kind(std::string_view key);
std::vector<std::string_view> keys_read_as_angles_or_integers();

// A value that the module did not read as it was written: its entry in the
// definition's parameter list, and what the module made of it (for lat_0=46,5: "is
// read only as \"46\", 46 degrees").
struct PartReading {
  const qvn::ParamEntry* entry;
  std::string reading;
};

// The used entries of `system` whose values were not read whole, in list order, and a
// towgs84 that does not hold 3 or 7 values. `number_requests` are the host's records
// of the number requests made while the object was created (Host::calls_to of the
// number reader): a value read as numbers is judged by the characters that the host
// used of it; an angle or an integer, which the module reads itself (an angle from a
// copy of its own), is walked by the module's own rules.
std::vector<PartReading> values_not_read_whole(const qvn::CoordSystem& system,
                                               const std::vector<qvnhost::Call>& number_requests);

}  // namespace qvnconv
