#pragma once

// Small single-precision vector and matrix helpers of the calibration
// procedures. Matrices are floats stored row by row.
namespace calib {

// Right-handed rotation about the axis (normalised when its length is
// positive; a zero axis leaves cos(angle) on the diagonal).
void AxisAngleMatrix(float angle, const float axis[3], float m[16]);
void ScaleMatrix(float sx, float sy, float sz, float m[16]);
void Mat4Transpose(const float in[16], float out[16]);
void Mat3MulVec(const float m[9], const float v[3], float out[3]);
float Vec3LengthSquared(const float v[3]);
float Vec3Distance(const float a[3], const float b[3]);
float Vec3DistanceSquared(const float a[3], const float b[3]);
void Vec3Divide(const float v[3], float a, float out[3]);
void Vec3Cross(const float p[3], const float q[3], float out[3]);
float PowInt(float x, int n);

// printf-style lines to the log (not shown to the user); a null format
// logs nothing.
void LogFormat(const char* format, float a, int b);
void LogFormat(const char* format, double a, double b);
void LogFormat(const char* format, float a, float b, int c);
void LogFormat(const char* format, int a, int b, float c);

} // namespace calib
