// The error-code vocabulary, the transient test and the report to the host. Each
// name says what the host's message text for the code says.
#pragma once

#include <cstdint>

namespace qvn {

enum ErrorCode : int32_t {
  kOk = 0,
  kNoEntry = -1,
  kInitGiven = -2,
  kNoProj = -4,
  kUnknownProjection = -5,
  kEccentricityOne = -6,
  kUnknownUnit = -7,
  kBadBoolean = -8,
  kUnknownName = -9,              // datum or ellipsoid name
  kZeroReciprocalFlattening = -10,
  kBadRadius = -13,
  kCoordinateOutOfRange = -14,      // forward range test, geocentric conversion
  kMalformedAngle = -16,
  kNoConvergenceOrNoInverse = -17,  // an iteration, or a projected source without inverse
  kIsometricNoConvergence = -18,
  kSineBeyondOne = -19,
  kOutsideDomain = -20,
  kSymmetricParallels = -21,
  kBadLat1 = -22,
  kLat1Zero = -23,
  kBadLatTs = -24,
  kControlPointsCoincide = -25,
  kNoOProj = -26,
  kBadWOrM = -27,
  kBadLsat = -28,
  kBadPath = -29,
  kBadHeight = -30,
  kBadScaleFactor = -31,
  kDegenerateAzimuthPole = -32,
  kDegenerateTwoPoint = -33,
  kSphereNotAllowed = -34,
  kBadZone = -35,
  kUnknownOProj = -37,
  kGridShift = -38,
  kBadNOrM = -39,
  kBadN = -40,
  kLatMissing = -41,
  kBadLatPair = -42,
  kBadLat0Pconic = -43,
  kTooManyEntries = -44,
  kGeocentricSetup = -45,
  kBadPrimeMeridianOrCentralLatitude = -46,  // a prime meridian, or geos's lat_0 other than 0
  kBadSweep = -49,
  kBadNumber = -50,
  kBadProjectionParameter = -99,
  kNumberUnreadableOrNoLat0 = 50,  // shares message 140 with kBadNumber
  kCentralLatitudeZero = 51,
  kDomainError = 33,
  kRangeError = 34,
};

bool is_transient(int32_t code);
int32_t code_magnitude(int32_t code);  // |code|; the most negative int comes back as it is
int32_t message_number(int32_t code);  // 90 + |code|, no range check
void report_error(int32_t code);       // host vector 30 routine 70, message set 275

}  // namespace qvn
