// The records the loaded module hands to a host, read by byte offset as a host reads
// them: the image-information record, the descriptor list behind it, the module
// descriptor and the version record.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform.hpp"
#include "qvnhost.hpp"

namespace {

uint32_t word(const void* record, size_t offset) {
  uint32_t w;
  std::memcpy(&w, static_cast<const char*>(record) + offset, 4);
  return w;
}
const char* text(const void* record, size_t offset) {
  return reinterpret_cast<const char*>(static_cast<uintptr_t>(word(record, offset)));
}
// A fixed-width field: its text, then only zero bytes up to its end.
std::string field(const void* record, size_t offset, size_t width) {
  const char* p = static_cast<const char*>(record) + offset;
  const size_t length = strnlen(p, width);
  EXPECT_LT(length, width) << "field at " << offset << " has no NUL";
  for (size_t i = length; i < width; ++i) EXPECT_EQ(p[i], 0) << "byte " << offset + i;
  return std::string(p, length);
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// "Dec 18 2026" (a blank before a day below 10) as "121826" or "12182026".
std::string date_digits(const std::string& date, bool four_digit_year) {
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (date.compare(0, 3, kMonths[m]) == 0) month = m + 1;
  const int day = std::stoi(date.substr(4, 2));
  const std::string year = date.substr(7, 4);
  char out[16];
  std::snprintf(out, sizeof out, "%02d%02d%s", month, day,
                four_digit_year ? year.c_str() : year.substr(2).c_str());
  return out;
}

class Records : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    module = qvnhost::Module::load(host, QVNCART_SO, &why);
    ASSERT_NE(module, nullptr) << why;
    image = module->image_information();
  }
  qvnhost::Host host;
  std::unique_ptr<qvnhost::Module> module;
  const void* image = nullptr;
};

TEST_F(Records, ImageInformationRecord) {
  EXPECT_EQ(std::memcmp(image, "QVN_Image_Information=\0\0", 24), 0);
  EXPECT_EQ(word(image, 24), 0xB0BDEBEDu);
  EXPECT_EQ(word(image, 28), 8u);
  const std::string release = field(image, 32, 6);
  EXPECT_EQ(release, QVN_PROJECT_VERSION);  // the project's one version
  const std::string full = field(image, 38, 20);
  const std::string date = field(image, 58, 26);
  ASSERT_EQ(date.size(), 11u);
  EXPECT_EQ(date[3], ' ');
  EXPECT_EQ(date[6], ' ');
  EXPECT_TRUE(date[4] == ' ' || std::isdigit(static_cast<unsigned char>(date[4])));
  EXPECT_EQ(full.compare(0, release.size(), release), 0) << full;
  ASSERT_GE(full.size(), 6u);
  EXPECT_EQ(full.substr(full.size() - 6), date_digits(date, false));
  const char* notice = text(image, 88);
  ASSERT_NE(notice, nullptr);
  EXPECT_GT(std::strlen(notice), 0u);
  EXPECT_EQ(std::strchr(notice, '\n'), nullptr);
  EXPECT_EQ(std::memcmp(static_cast<const char*>(image) + 92, "001", 4), 0);
}

TEST_F(Records, DescriptorListAndDescriptor) {
  const char* list = text(image, 84);
  EXPECT_EQ(list, static_cast<const char*>(image) + 96) << "list directly behind the record";
  const char* descriptor = text(list, 0);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(word(list, 4), 0u);
  const struct {
    size_t offset;
    uint32_t value;
  } words[] = {{0, 0xFFFF0000u}, {4, 1024}, {8, 1024}, {24, 1}, {28, 9683},
               {32, 0x2201E002u}, {36, 15}, {40, 0}, {44, 0}};
  for (const auto& w : words) EXPECT_EQ(word(descriptor, w.offset), w.value) << w.offset;
  EXPECT_EQ(std::memcmp(descriptor + 12, "qvncart ", 8), 0);
  EXPECT_NE(word(descriptor, 20), 0u);  // the filler, which comes right after the name
}

TEST_F(Records, FillerWritesTheSameThreeEntriesEveryTime) {
  const char* descriptor = text(text(image, 84), 0);
  auto filler = reinterpret_cast<qvn::MethodTableFiller>(static_cast<uintptr_t>(word(descriptor, 20)));
  for (int round = 0; round < 2; ++round) {
    qvn::MethodTable table{};
    qvn::MethodTableHolder holder{{0xAAAAAAAAu, 0x55555555u}, &table};
    EXPECT_EQ(filler(&holder), 0);
    EXPECT_EQ(table.create, module->methods().create);
    EXPECT_EQ(table.transform, module->methods().transform);
    EXPECT_EQ(table.release, module->methods().release);
    EXPECT_EQ(holder.reserved[0], 0xAAAAAAAAu);
    EXPECT_EQ(holder.reserved[1], 0x55555555u);
  }
}

// A host may call the release service with arguments; with cdecl the callee simply
// ignores them (clang's function-type check would object to the cast call).
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
void release_with_arguments(qvn::ReleaseService release, int* probe) {
  reinterpret_cast<void (*)(void*, int, double)>(release)(probe, 3, 1.5);
}

TEST_F(Records, ReleaseServiceChangesNothing) {
  host.clear_calls();
  const size_t blocks = host.live_blocks();
  int probe = 7;
  release_with_arguments(module->methods().release, &probe);
  module->release();
  EXPECT_EQ(probe, 7);
  EXPECT_TRUE(host.calls().empty());
  EXPECT_EQ(host.live_blocks(), blocks);
}

TEST_F(Records, VersionRecord) {
  uint32_t area[27];
  std::memset(area, 0xCD, sizeof area);
  EXPECT_EQ(module->version(area), 0);
  EXPECT_EQ(area[26], 0xCDCDCDCDu) << "wrote past 104 bytes";
  auto at = [&](size_t offset) { return text(area, offset); };

  const std::string date = field(image, 58, 26);
  const std::string full = at(0);
  ASSERT_GE(full.size(), 8u);
  EXPECT_EQ(full.substr(full.size() - 8), date_digits(date, true));
  const std::string branches = at(4);
  EXPECT_NE(branches.find(':'), std::string::npos);
  for (size_t offset : {8, 32, 44, 52}) EXPECT_STREQ(at(offset), "") << offset;
  EXPECT_STREQ(at(36), "version");
  EXPECT_STREQ(at(40), "::");
  const std::string component = at(16);
  EXPECT_EQ(component.size(), 5u);
  for (char c : component) EXPECT_TRUE(std::islower(static_cast<unsigned char>(c))) << component;
  EXPECT_EQ(std::strlen(at(20)), 5u);
  EXPECT_EQ(std::strlen(at(24)), 2u);
  EXPECT_EQ(std::strlen(at(28)), 19u);
  EXPECT_EQ(std::strlen(at(60)), 5u);
  EXPECT_EQ(std::string(at(48)), "QVN_VERSION_HOTFIX_NUMBER=" + std::string(39, ' '));
  EXPECT_EQ(std::string(at(56)), "VERCON_IMAGE_DESCRIPTION=" + std::string(40, ' '));
  for (size_t offset = 68; offset < 104; offset += 4) EXPECT_EQ(word(area, offset), 0u) << offset;

  // The number and the text name one instant (the text as `date` prints it in UTC).
  const time_t built = word(area, 12);
  char expected[64];
  const std::tm tm = *std::gmtime(&built);
  // The day as `date` pads it, with a blank (msvcrt's strftime has no %e).
  char day[4];
  std::snprintf(day, sizeof day, "%2d", tm.tm_mday);
  const std::string format = std::string("%a %b ") + day + " %H:%M:%S UTC %Y";
  std::strftime(expected, sizeof expected, format.c_str(), &tm);
  EXPECT_STREQ(at(64), expected);
}

// tkvercn1 needs no host: before any mcn_main it fills the same words.
TEST(VersionBeforeMain, SameWordsBeforeAndAfterMcnMain) {
  std::string why;
  void* handle = qvnhost::open_module_file(QVNCART_SO, &why);
  ASSERT_NE(handle, nullptr) << why;
  auto tkvercn1 = reinterpret_cast<int32_t (*)(void*)>(qvnhost::module_export(handle, "tkvercn1"));
  ASSERT_NE(tkvercn1, nullptr);
  uint32_t before[26], after[26];
  EXPECT_EQ(tkvercn1(before), 0);
  qvnhost::Host host;
  auto module = qvnhost::Module::load(host);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->version(after), 0);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  qvnhost::close_module_file(handle);
}

}  // namespace
