#include "module/records.hpp"

#include "build_settings.hpp"
#include "module/method_table.hpp"

namespace qvn {
namespace {

constexpr ModuleDescriptor kDescriptor{
    0xFFFF0000u, 1024, 1024, {'q', 'v', 'n', 'c', 'a', 'r', 't', ' '}, &fill_method_table,
    1,           9683, 0x2201E002u, 15, {0, 0}};

constexpr char kNotice[] = QVN_NOTICE;
constexpr char kEmpty[] = "";
constexpr char kReleaseFull8[] = QVN_RELEASE_FULL8;
constexpr char kBranchPath[] = QVN_BRANCH_PATH;
constexpr char kComponent[] = QVN_COMPONENT;
constexpr char kBuildCode5[] = QVN_BUILD_CODE5;
constexpr char kBuildCode2[] = QVN_BUILD_CODE2;
constexpr char kBuildId[] = QVN_BUILD_ID;
constexpr char kVersion[] = "version";
constexpr char kColons[] = "::";
constexpr char kHotfixSlot[] = "QVN_VERSION_HOTFIX_NUMBER=                                       ";
constexpr char kDescriptionSlot[] = "VERCON_IMAGE_DESCRIPTION=                                        ";
constexpr char kPlatformTag[] = QVN_PLATFORM_TAG;
constexpr char kBuildTimeText[] = QVN_BUILD_TIME_TEXT;

static_assert(sizeof(kHotfixSlot) == 66 && sizeof(kDescriptionSlot) == 66);
static_assert(sizeof(QVN_RELEASE_SHORT) <= 6 && sizeof(QVN_RELEASE_FULL6) <= 20);
static_assert(sizeof(QVN_RELEASE_DATE_TEXT) == 12);
static_assert(sizeof(kComponent) == 6 && sizeof(kBuildCode5) == 6 && sizeof(kBuildCode2) == 3);
static_assert(sizeof(kBuildId) == 20 && sizeof(kPlatformTag) == 6);

}  // namespace

constinit const ImageBlock kImageBlock{
    {QVN_IMAGE_MARKER, kImageMagic, 8, QVN_RELEASE_SHORT, QVN_RELEASE_FULL6,
     QVN_RELEASE_DATE_TEXT, kImageBlock.descriptors, kNotice, "001"},
    {&kDescriptor, nullptr}};

constinit const VersionRecord kVersionRecord{
    kReleaseFull8, kBranchPath, kEmpty, QVN_BUILD_TIME, kComponent, kBuildCode5,
    kBuildCode2,   kBuildId,    kEmpty, kVersion,       kColons,    kEmpty,
    kHotfixSlot,   kEmpty,      kDescriptionSlot,       kPlatformTag, kBuildTimeText,
    {}};

}  // namespace qvn
