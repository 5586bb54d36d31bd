/* MATH.H - mathematical functions.  VQ3K LITE 1.6B C library.
   All functions take and return double. Errors set errno to EDOM (argument
   outside the domain) or ERANGE (result too large); the result is then
   HUGE_VAL, -HUGE_VAL or 0. */
#ifndef _MATH_H
#define _MATH_H

#define HUGE_VAL  1.7976931348623158e+308

#define M_E       2.71828182845904523536
#define M_LOG2E   1.44269504088896340736
#define M_LOG10E  0.434294481903251827651
#define M_LN2     0.693147180559945309417
#define M_LN10    2.30258509299404568402
#define M_PI      3.14159265358979323846
#define M_PI_2    1.57079632679489661923
#define M_PI_4    0.785398163397448309616
#define M_1_PI    0.318309886183790671538
#define M_2_PI    0.636619772367581343076
#define M_SQRT2   1.41421356237309504880
#define M_SQRT1_2 0.707106781186547524401

/* Trigonometric functions, angles in radians */
double acos(double x);
double asin(double x);
double atan(double x);
double atan2(double y, double x);
double cos(double x);
double sin(double x);
double tan(double x);

/* Hyperbolic functions */
double cosh(double x);
double sinh(double x);
double tanh(double x);

/* Exponential and logarithmic functions */
double exp(double x);
double frexp(double x, int *exponent);
double ldexp(double x, int exponent);
double log(double x);
double log10(double x);
double modf(double x, double *whole);

/* Powers */
double pow(double x, double y);
double sqrt(double x);

/* Rounding and remainders */
double ceil(double x);
double fabs(double x);
double floor(double x);
double fmod(double x, double y);

/* Not in the standard */
double hypot(double x, double y);
double cabs(struct complex { double x, y; } z);
double pow10(int exponent);

#endif /* _MATH_H */
