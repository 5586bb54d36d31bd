/* STDLIB.H - general utilities.  VQ3K LITE 1.6B C library. */
#ifndef _STDLIB_H
#define _STDLIB_H

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned int size_t;
#endif

#ifndef _WCHAR_T_DEFINED
#define _WCHAR_T_DEFINED
typedef unsigned short wchar_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

#define EXIT_SUCCESS 0          /* status of a program that succeeded */
#define EXIT_FAILURE 1          /* status of a program that failed */
#define RAND_MAX     32767      /* largest value of rand() */
#define MB_CUR_MAX   1          /* bytes in a multibyte character */

typedef struct { int quot; int rem; } div_t;
typedef struct { long quot; long rem; } ldiv_t;

/* Numbers from text */
double        atof(const char *text);
int           atoi(const char *text);
long          atol(const char *text);
double        strtod(const char *text, char **end);
long          strtol(const char *text, char **end, int base);
unsigned long strtoul(const char *text, char **end, int base);

/* Random numbers */
int           rand(void);
void          srand(unsigned int seed);

/* Memory */
void         *calloc(size_t count, size_t size);
void         *malloc(size_t size);
void         *realloc(void *block, size_t size);
void          free(void *block);

/* The program and its environment */
void          abort(void);
int           atexit(void (*function)(void));
void          exit(int status);
char         *getenv(const char *name);
int           system(const char *command);

/* Searching and sorting */
void         *bsearch(const void *key, const void *base, size_t count, size_t size,
                      int (*compare)(const void *, const void *));
void          qsort(void *base, size_t count, size_t size,
                    int (*compare)(const void *, const void *));

/* Integer arithmetic */
int           abs(int value);
long          labs(long value);
div_t         div(int numerator, int denominator);
ldiv_t        ldiv(long numerator, long denominator);

/* Multibyte characters: one byte each in the C locale */
int           mblen(const char *text, size_t size);
int           mbtowc(wchar_t *wide, const char *text, size_t size);
int           wctomb(char *text, wchar_t wide);
size_t        mbstowcs(wchar_t *wide, const char *text, size_t count);
size_t        wcstombs(char *text, const wchar_t *wide, size_t count);

/* Not in the standard */
char         *itoa(int value, char *buffer, int base);
char         *ltoa(long value, char *buffer, int base);
char         *ultoa(unsigned long value, char *buffer, int base);
int           putenv(const char *setting);
int           random(int limit);
void          randomize(void);

#define random(limit) (rand() % (limit))
#define max(a, b)     (((a) > (b)) ? (a) : (b))
#define min(a, b)     (((a) < (b)) ? (a) : (b))

#endif /* _STDLIB_H */
