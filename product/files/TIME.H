/* TIME.H - date and time.  VQ3K LITE 1.6B C library.
   time_t counts seconds since 1 January 1970, 00:00 local time; the library
   knows no time zones and no daylight saving time. */
#ifndef _TIME_H
#define _TIME_H

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned int size_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

#define CLOCKS_PER_SEC 18.2     /* clock ticks per second (the timer interrupt) */
#define CLK_TCK        18.2

typedef long time_t;
typedef long clock_t;

struct tm {
    int tm_sec;                 /* seconds, 0 to 59 */
    int tm_min;                 /* minutes, 0 to 59 */
    int tm_hour;                /* hours, 0 to 23 */
    int tm_mday;                /* day of the month, 1 to 31 */
    int tm_mon;                 /* month, 0 to 11 */
    int tm_year;                /* years since 1900 */
    int tm_wday;                /* day of the week, 0 (Sunday) to 6 */
    int tm_yday;                /* day of the year, 0 to 365 */
    int tm_isdst;               /* always 0 */
};

clock_t    clock(void);
time_t     time(time_t *now);
double     difftime(time_t later, time_t earlier);
time_t     mktime(struct tm *when);

char      *asctime(const struct tm *when);
char      *ctime(const time_t *when);
struct tm *gmtime(const time_t *when);
struct tm *localtime(const time_t *when);
size_t     strftime(char *buffer, size_t size, const char *format, const struct tm *when);

#endif /* _TIME_H */
