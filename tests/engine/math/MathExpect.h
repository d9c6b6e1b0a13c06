/*
 * Gives gtest readable output and tolerance checks for the math types. The two macros pass both
 * the source text and the values of their arguments to a predicate, which compares them and, on
 * failure, builds a message using the PrintTo overloads.
 */
#pragma once
// Readable near-equality checks for vectors and rotations.

#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// gtest finds these overloads by argument-dependent lookup, so they must stay in the same
// namespace as the math types.
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

// The unnamed parameter receives the tolerance's source text, which the macro's calling convention
// requires. Tolerance applies to each component, not to the distance, and a NaN component fails
// because its comparison is false.
inline testing::AssertionResult Vec3Near(const char* actualText, const char* expectedText, const char*,
                                         Vector3 actual, Vector3 expected, float tolerance) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actualText << " is " << testing::PrintToString(actual) << ", expected "
                                       << expectedText << " = " << testing::PrintToString(expected);
}

/// Same rotation (q and -q count as equal), within toleranceDegrees.
inline testing::AssertionResult SameRotation(const char* actualText, const char* expectedText, const char*,
                                             Quaternion actual, Quaternion expected, float toleranceDegrees) {
    const float angle = Quaternion::Angle(actual, expected);
    // The comparison is inclusive, so a tolerance of 0 still accepts an angle of exactly 0.
    if (angle <= toleranceDegrees) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actualText << " is " << testing::PrintToString(actual) << ", "
                                       << angle << " degrees from " << expectedText << " = "
                                       << testing::PrintToString(expected);
}

// A braced value with commas needs its own parentheses as an argument, as in (Vector3{1, 2, 3}),
// or the preprocessor splits it.
#define EXPECT_VEC3_NEAR(actual, expected, tolerance) EXPECT_PRED_FORMAT3(Vec3Near, actual, expected, tolerance)
#define EXPECT_SAME_ROTATION(actual, expected, toleranceDegrees) \
    EXPECT_PRED_FORMAT3(SameRotation, actual, expected, toleranceDegrees)
