// The marks that the strace test's host session writes around the module's work.
#pragma once

namespace qvntest {

inline constexpr char kQuietBegin[] = "QVN-QUIET-BEGIN";
inline constexpr char kQuietEnd[] = "QVN-QUIET-END";

}  // namespace qvntest
