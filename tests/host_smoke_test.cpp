// Our host loads the built module the way a host does and reaches the method table.
#include <gtest/gtest.h>

#include <memory>

#include "host/bridge.hpp"
#include "host/memory.hpp"
#include "module/entry.hpp"
#include "qvnhost.hpp"

namespace {

TEST(HostSmoke, LoadsModuleAndFillsMethodTable) {
  qvnhost::Host host;
  std::string why;
  auto module = qvnhost::Module::load(host, QVNCART_SO, &why);
  ASSERT_NE(module, nullptr) << why;
  EXPECT_NE(module->methods().create, nullptr);
  EXPECT_NE(module->methods().transform, nullptr);
  EXPECT_NE(module->methods().release, nullptr);
  EXPECT_EQ(host.live_blocks(), 0u);
}

// After the first host has ended, a second mcn_main with the new host's context sends
// the services to that host: the module keeps nothing of the first.
TEST(HostSmoke, SecondMcnMainSendsTheServicesToTheNewHost) {
  auto first = std::make_unique<qvnhost::Host>();
  auto module = qvnhost::Module::load(*first);
  ASSERT_NE(module, nullptr);
  first.reset();
  qvnhost::Host second;
  module->mcn_main(second.context());
  int32_t error = 0;
  EXPECT_EQ(module->create("+proj=foo", &error), nullptr);
  EXPECT_EQ(error, 5);
  EXPECT_GT(second.allocation_count(), 0u);
  EXPECT_EQ(second.live_blocks(), 0u);
  EXPECT_EQ(second.calls_to(qvn::kErrorReport).size(), 1u);
  EXPECT_EQ(second.usage_flags()[30], 1);
}

TEST(HostSmoke, MissingModuleIsRefusedWithAReason) {
  qvnhost::Host host;
  std::string why;
  EXPECT_EQ(qvnhost::Module::load(host, "/nonexistent/qvncart.so", &why), nullptr);
  EXPECT_FALSE(why.empty());
}

// The linked copy of the module reaches the host routines and memory services.
TEST(HostSmoke, LinkedModuleReachesHostRoutines) {
  qvnhost::Host host;
  mcn_main(host.context(), 0);
  EXPECT_EQ(qvn::bridge::error_report(275, 95), 0);
  auto reports = host.calls_to(qvn::kErrorReport);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].args, (std::vector<int64_t>{275, 95}));
  void* block = qvn::memory_allocate(24);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(host.live_blocks(), 1u);
  qvn::memory_release(block);
  EXPECT_EQ(host.live_blocks(), 0u);
}

}  // namespace
