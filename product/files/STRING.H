/* STRING.H - strings and memory blocks.  VQ3K LITE 1.6B C library. */
#ifndef _STRING_H
#define _STRING_H

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned int size_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

/* Memory blocks */
void   *memchr(const void *block, int c, size_t size);
int     memcmp(const void *a, const void *b, size_t size);
void   *memcpy(void *to, const void *from, size_t size);
void   *memmove(void *to, const void *from, size_t size);
void   *memset(void *block, int c, size_t size);

/* Strings */
char   *strcat(char *to, const char *from);
char   *strchr(const char *text, int c);
int     strcmp(const char *a, const char *b);
int     strcoll(const char *a, const char *b);
char   *strcpy(char *to, const char *from);
size_t  strcspn(const char *text, const char *reject);
char   *strerror(int error);
size_t  strlen(const char *text);
char   *strncat(char *to, const char *from, size_t count);
int     strncmp(const char *a, const char *b, size_t count);
char   *strncpy(char *to, const char *from, size_t count);
char   *strpbrk(const char *text, const char *accept);
char   *strrchr(const char *text, int c);
size_t  strspn(const char *text, const char *accept);
char   *strstr(const char *text, const char *part);
char   *strtok(char *text, const char *separators);
size_t  strxfrm(char *to, const char *from, size_t size);

/* Not in the standard */
char   *strdup(const char *text);
int     stricmp(const char *a, const char *b);
int     strnicmp(const char *a, const char *b, size_t count);
char   *strlwr(char *text);
char   *strupr(char *text);
char   *strrev(char *text);
char   *strset(char *text, int c);
char   *strnset(char *text, int c, size_t count);
void   *memccpy(void *to, const void *from, int c, size_t size);
int     memicmp(const void *a, const void *b, size_t size);

#endif /* _STRING_H */
