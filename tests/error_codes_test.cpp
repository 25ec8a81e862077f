// The error-code vocabulary: transient codes, message numbers and the report that
// reaches the host's error-report routine.
#include "host/error_codes.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "qvncart_host.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

TEST(ErrorCodes, OnlyTheEightTableEntriesAreTransient) {
  const std::set<int32_t> transient = {-14, -15, -17, -18, -19, -20, -27, -38};
  for (int32_t code = -120; code <= 120; ++code)
    EXPECT_EQ(qvn::is_transient(code), transient.count(code) == 1) << code;
  // 33 and 34 are handled by the transform's own policy, not by the table.
  for (int32_t code : {INT_MIN, INT_MAX, -99, -45, 33, 34, 50, 51})
    EXPECT_FALSE(qvn::is_transient(code)) << code;
}

TEST(ErrorCodes, MessageNumberIsNinetyPlusMagnitude) {
  const struct {
    int32_t code, message;
  } cases[] = {{qvn::kNoEntry, 91},         {qvn::kBadZone, 125},      {qvn::kBadNumber, 140},
               {qvn::kTooManyEntries, 134}, {qvn::kNumberUnreadableOrNoLat0, 140},   {qvn::kCentralLatitudeZero, 141},
               {qvn::kBadProjectionParameter, 189}, {5, 95},            {0, 90}};
  for (const auto& c : cases) EXPECT_EQ(qvn::message_number(c.code), c.message) << c.code;
}

TEST(ErrorCodes, ReportGoesToVector30Routine70WithSet275) {
  qvnhost::Host host;
  mcn_main(host.context(), 0);
  host.usage_flags()[30] = 0;
  qvn::report_error(qvn::kBadZone);
  qvn::report_error(7);  // a caller's own positive value is reported like a code

  const auto reports = host.calls_to(qvn::kErrorReport);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].args, (std::vector<int64_t>{275, 125}));
  EXPECT_EQ(reports[1].args, (std::vector<int64_t>{275, 97}));
  EXPECT_EQ(host.calls().size(), 2u) << "nothing else reaches the host";
  EXPECT_EQ(host.usage_flags()[30], 1);
  EXPECT_EQ(host.live_blocks(), 0u);
}

}  // namespace
