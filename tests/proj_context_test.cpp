// The PROJ context that the module makes for each object, with the PROJ that the
// module's pieces are linked with here: each holds the module's in-memory database,
// made once as mcn_main makes it, so that PROJ has one without looking for a file.
#include <gtest/gtest.h>
#include <proj.h>

#include "definitions/projections/proj_context.hpp"
#include "definitions/projections/proj_database.hpp"

namespace {

TEST(ProjContext, EachHoldsTheInMemoryDatabase) {
  qvn::make_memory_database();  // as mcn_main does
  for (int i = 0; i < 3; ++i) {
    PJ_CONTEXT* context = qvn::make_quiet_context();
    ASSERT_NE(context, nullptr);
    const char* path = proj_context_get_database_path(context);
    ASSERT_NE(path, nullptr) << "context " << i;
    EXPECT_STREQ(path, "/qvncart-layout-only.db") << "context " << i;
    PJ* utm = proj_create(context, "+proj=utm +zone=32 +a=6378137 +es=0.0066943799901413165");
    EXPECT_NE(utm, nullptr) << "context " << i;
    proj_destroy(utm);
    proj_context_destroy(context);
  }
}

}  // namespace
