/* ERRNO.H - error numbers.  VQ3K LITE 1.6B C library. */
#ifndef _ERRNO_H
#define _ERRNO_H

extern int errno;

#define EZERO    0      /* no error */
#define EPERM    1      /* operation not permitted */
#define ENOENT   2      /* no such file or directory */
#define ESRCH    3      /* no such process */
#define EINTR    4      /* interrupted call */
#define EIO      5      /* input or output error */
#define ENXIO    6      /* no such device */
#define E2BIG    7      /* argument list too long */
#define ENOEXEC  8      /* not an executable file */
#define EBADF    9      /* bad file handle */
#define ECHILD   10     /* no child process */
#define EAGAIN   11     /* resource temporarily unavailable */
#define ENOMEM   12     /* not enough memory */
#define EACCES   13     /* permission denied */
#define EFAULT   14     /* bad address */
#define EBUSY    16     /* device busy */
#define EEXIST   17     /* file exists */
#define EXDEV    18     /* cross-device link */
#define ENODEV   19     /* no such device */
#define ENOTDIR  20     /* not a directory */
#define EISDIR   21     /* is a directory */
#define EINVAL   22     /* invalid argument */
#define ENFILE   23     /* too many open files in the system */
#define EMFILE   24     /* too many open files */
#define ENOTTY   25     /* not a terminal */
#define EFBIG    27     /* file too large */
#define ENOSPC   28     /* no space left on device */
#define ESPIPE   29     /* illegal seek */
#define EROFS    30     /* read-only file system */
#define EMLINK   31     /* too many links */
#define EPIPE    32     /* broken pipe */
#define EDOM     33     /* argument outside the domain of a function */
#define ERANGE   34     /* result out of range */
#define EDEADLK  36     /* deadlock avoided */

#endif /* _ERRNO_H */
