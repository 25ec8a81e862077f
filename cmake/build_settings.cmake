# Build settings of the identification records. The build time is taken once, so the
# Unix time and the date text name the same instant.
# The release number is the project's version (project() in CMakeLists.txt), the one
# version of the module, its resource, qvnconv and every archive and package name.
set(QVN_RELEASE_SHORT "${PROJECT_VERSION}")
string(LENGTH "${QVN_RELEASE_SHORT}" _release_length)
if(_release_length GREATER 5)
  message(FATAL_ERROR "the release number ${QVN_RELEASE_SHORT} is longer than the record's 5 characters")
endif()
set(QVN_RELEASE_LEVEL "R")
# The build time is that of the sources, so that two builds of one commit are the
# same: SOURCE_DATE_EPOCH when set, else the time of the commit, else now.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QVN_BUILD_TIME $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_CURRENT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE QVN_BUILD_TIME OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT QVN_BUILD_TIME MATCHES "^[0-9]+$")
  execute_process(COMMAND date -u +%s OUTPUT_VARIABLE QVN_BUILD_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
execute_process(COMMAND env LC_ALL=C date -u -d @${QVN_BUILD_TIME}
                OUTPUT_VARIABLE QVN_BUILD_TIME_TEXT OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND date -u -d @${QVN_BUILD_TIME} +%Y%m%d.%H%M%S.qvn
                OUTPUT_VARIABLE QVN_BUILD_ID OUTPUT_STRIP_TRAILING_WHITESPACE)

# The release date is the day of the build time, the commit's (UTC).
execute_process(COMMAND date -u -d @${QVN_BUILD_TIME} "+%m;%d;%Y" OUTPUT_VARIABLE _release_date
                OUTPUT_STRIP_TRAILING_WHITESPACE)
list(GET _release_date 0 QVN_RELEASE_MONTH)
list(GET _release_date 1 QVN_RELEASE_DAY)
list(GET _release_date 2 QVN_RELEASE_YEAR)
set(QVN_BRANCH_PATH "qvncart/main:qvncart/release")
set(QVN_COMPONENT "qvnmc")
set(QVN_BUILD_CODE5 "QC100")
set(QVN_BUILD_CODE2 "R1")
set(QVN_PLATFORM_TAG "LX386")
set(QVN_NOTICE "qvncart cartographic conversion module; projection mathematics by PROJ (MIT licence).")

# The release date as text ("Dec 18 2026", a blank before a day below 10) comes from
# the same month, day and year as the digits in the release texts.
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR _month_index "${QVN_RELEASE_MONTH} - 1")
list(GET _months ${_month_index} _month_name)
math(EXPR _day "${QVN_RELEASE_DAY}")
if(_day LESS 10)
  set(_day " ${_day}")
endif()
set(QVN_RELEASE_DATE_TEXT "${_month_name} ${_day} ${QVN_RELEASE_YEAR}")

string(SUBSTRING "${QVN_RELEASE_YEAR}" 2 2 _yy)
set(QVN_RELEASE_FULL6 "${QVN_RELEASE_SHORT}${QVN_RELEASE_LEVEL} ${QVN_RELEASE_MONTH}${QVN_RELEASE_DAY}${_yy}")
set(QVN_RELEASE_FULL8 "${QVN_RELEASE_SHORT}${QVN_RELEASE_LEVEL} ${QVN_RELEASE_MONTH}${QVN_RELEASE_DAY}${QVN_RELEASE_YEAR}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.hpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/build_settings.hpp @ONLY)

# The copyright line of LICENSE names the holder for every text that needs one (the
# DLL's version resource, the Debian package's copyright file).
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE QVN_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" QVN_COPYRIGHT_HOLDER "${QVN_COPYRIGHT}")
if(WIN32)
  # FILEVERSION takes four 16-bit numbers: major, minor, patch, 0.
  set(_patch "${PROJECT_VERSION_PATCH}")
  if(_patch STREQUAL "")
    set(_patch 0)
  endif()
  set(QVN_VERSION_WORDS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${_patch},0")
  set(QVN_RC_FILE_TYPE VFT_DLL)
  set(QVN_RC_NAME qvncart)
  set(QVN_RC_FILE qvncart.dll)
  set(QVN_RC_DESCRIPTION "${PROJECT_DESCRIPTION}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/qvncart.rc.in ${CMAKE_CURRENT_BINARY_DIR}/generated/qvncart.rc @ONLY)
  set(QVN_RC_FILE_TYPE VFT_APP)
  set(QVN_RC_NAME qvnconv)
  set(QVN_RC_FILE qvnconv.exe)
  set(QVN_RC_DESCRIPTION "qvnconv, the command-line converter of the ${PROJECT_NAME} module")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/qvncart.rc.in ${CMAKE_CURRENT_BINARY_DIR}/generated/qvnconv.rc @ONLY)
endif()
