/* LIMITS.H - sizes of the integer types.  VQ3K LITE 1.6B C library. */
#ifndef _LIMITS_H
#define _LIMITS_H

#define CHAR_BIT    8               /* bits in a char */
#define SCHAR_MIN   (-128)          /* smallest signed char */
#define SCHAR_MAX   127             /* largest signed char */
#define UCHAR_MAX   255             /* largest unsigned char */
#define CHAR_MIN    SCHAR_MIN       /* char is signed */
#define CHAR_MAX    SCHAR_MAX
#define MB_LEN_MAX  1               /* bytes in a multibyte character */

#define SHRT_MIN    (-32768)        /* smallest short */
#define SHRT_MAX    32767           /* largest short */
#define USHRT_MAX   65535U          /* largest unsigned short */

#define INT_MIN     (-2147483647 - 1)   /* smallest int */
#define INT_MAX     2147483647          /* largest int */
#define UINT_MAX    4294967295U         /* largest unsigned int */

#define LONG_MIN    (-2147483647L - 1)  /* smallest long */
#define LONG_MAX    2147483647L         /* largest long */
#define ULONG_MAX   4294967295UL        /* largest unsigned long */

#endif /* _LIMITS_H */
