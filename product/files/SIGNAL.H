/* SIGNAL.H - signal handling.  VQ3K LITE 1.6B C library. */
#ifndef _SIGNAL_H
#define _SIGNAL_H

typedef int sig_atomic_t;

#define SIGINT   2      /* interrupt (Ctrl+C) */
#define SIGILL   4      /* illegal instruction */
#define SIGFPE   8      /* floating point error */
#define SIGSEGV  11     /* invalid memory access */
#define SIGTERM  15     /* termination request */
#define SIGBREAK 21     /* Ctrl+Break */
#define SIGABRT  22     /* abort() */

#define SIG_DFL ((void (*)(int))0)      /* default action */
#define SIG_IGN ((void (*)(int))1)      /* ignore the signal */
#define SIG_ERR ((void (*)(int))-1)     /* signal() failed */

void (*signal(int sig, void (*handler)(int)))(int);
int raise(int sig);

#endif /* _SIGNAL_H */
