/* ASSERT.H - program checks.  VQ3K LITE 1.6B C library.
   This header may be included more than once; each time, assert follows the
   current setting of NDEBUG. */
#undef assert

#ifdef NDEBUG
#define assert(test) ((void)0)
#else
void __assert_fail(const char *test, const char *file, int line);
#define assert(test) ((test) ? (void)0 : __assert_fail(#test, __FILE__, __LINE__))
#endif
