/*
 * Fills the version record at compile time from build-setting macros and fixed texts; the length
 * checks stop the build when a checked text changes size.
 */
#include "module/records.hpp"

namespace qvn {
namespace {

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

// Sizes count the closing zero: 26 characters of name and "=", 39 blanks and 1 make 66; the
// shorter second name takes 40 blanks.
static_assert(sizeof(kHotfixSlot) == 66 && sizeof(kDescriptionSlot) == 66);
// A five-character code therefore measures 6, and a two-character one 3.
static_assert(sizeof(kComponent) == 6 && sizeof(kBuildCode5) == 6 && sizeof(kBuildCode2) == 3);
static_assert(sizeof(kBuildId) == 20 && sizeof(kPlatformTag) == 6);

}  // namespace

// Values go in by position, so their order must follow the record's fields. constinit rejects any
// initialiser that would need code run at load.
constinit const VersionRecord kVersionRecord{
    kReleaseFull8, kBranchPath, kEmpty, QVN_BUILD_TIME, kComponent, kBuildCode5,
    kBuildCode2,   kBuildId,    kEmpty, kVersion,       kColons,    kEmpty,
    kHotfixSlot,   kEmpty,      kDescriptionSlot,       kPlatformTag, kBuildTimeText,
    {}};

}  // namespace qvn
