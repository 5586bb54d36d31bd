/* STDIO.H - input and output.  VQ3K LITE 1.6B C library. */
#ifndef _STDIO_H
#define _STDIO_H

#include <stdarg.h>

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned int size_t;
#endif

#ifndef NULL
#define NULL ((void *)0)
#endif

#define EOF       (-1)          /* end of file, or an error */
#define BUFSIZ    512           /* default buffer size */
#define FOPEN_MAX 20            /* files open at once, the standard ones included */
#define FILENAME_MAX 80         /* longest path name */
#define L_tmpnam  13            /* length of a name made by tmpnam */
#define TMP_MAX   32767         /* names tmpnam can make */

#define SEEK_SET  0             /* from the start of the file */
#define SEEK_CUR  1             /* from the current position */
#define SEEK_END  2             /* from the end of the file */

#define _IOFBF    0x0000        /* full buffering */
#define _IOREAD   0x0001        /* open for reading */
#define _IOWRT    0x0002        /* open for writing */
#define _IONBF    0x0004        /* no buffering */
#define _IOMYBUF  0x0008        /* buffer allocated by the library */
#define _IOEOF    0x0010        /* end of file reached */
#define _IOERR    0x0020        /* error seen */
#define _IOLBF    0x0040        /* line buffering */
#define _IORW     0x0080        /* open for reading and writing */
#define _IOTEXT   0x0100        /* text mode: CR LF becomes LF */

typedef struct _iobuf {
    char *_ptr;                 /* next character in the buffer */
    int   _cnt;                 /* characters left in the buffer */
    char *_base;                /* the buffer */
    int   _flag;                /* _IO flags */
    int   _file;                /* handle of the open file */
    int   _bufsiz;              /* size of the buffer */
    int   _ungot;               /* character pushed back, or EOF */
} FILE;

typedef long fpos_t;

extern FILE _iob[FOPEN_MAX];

#define stdin   (&_iob[0])
#define stdout  (&_iob[1])
#define stderr  (&_iob[2])
#define stdaux  (&_iob[3])
#define stdprn  (&_iob[4])

/* Files */
FILE  *fopen(const char *path, const char *mode);
FILE  *freopen(const char *path, const char *mode, FILE *stream);
int    fclose(FILE *stream);
int    fflush(FILE *stream);
void   setbuf(FILE *stream, char *buffer);
int    setvbuf(FILE *stream, char *buffer, int mode, size_t size);
int    remove(const char *path);
int    rename(const char *from, const char *to);
FILE  *tmpfile(void);
char  *tmpnam(char *name);

/* Formatted output */
int    printf(const char *format, ...);
int    fprintf(FILE *stream, const char *format, ...);
int    sprintf(char *buffer, const char *format, ...);
int    vprintf(const char *format, va_list args);
int    vfprintf(FILE *stream, const char *format, va_list args);
int    vsprintf(char *buffer, const char *format, va_list args);

/* Formatted input */
int    scanf(const char *format, ...);
int    fscanf(FILE *stream, const char *format, ...);
int    sscanf(const char *buffer, const char *format, ...);

/* Characters and lines */
int    fgetc(FILE *stream);
char  *fgets(char *buffer, int size, FILE *stream);
int    fputc(int c, FILE *stream);
int    fputs(const char *text, FILE *stream);
int    getc(FILE *stream);
int    getchar(void);
char  *gets(char *buffer);
int    putc(int c, FILE *stream);
int    putchar(int c);
int    puts(const char *text);
int    ungetc(int c, FILE *stream);

/* Blocks */
size_t fread(void *buffer, size_t size, size_t count, FILE *stream);
size_t fwrite(const void *buffer, size_t size, size_t count, FILE *stream);

/* Position */
int    fgetpos(FILE *stream, fpos_t *position);
int    fseek(FILE *stream, long offset, int origin);
int    fsetpos(FILE *stream, const fpos_t *position);
long   ftell(FILE *stream);
void   rewind(FILE *stream);

/* Errors */
void   clearerr(FILE *stream);
int    feof(FILE *stream);
int    ferror(FILE *stream);
void   perror(const char *text);

/* Not in the standard */
int    fileno(FILE *stream);
int    fcloseall(void);
int    flushall(void);

int    _fillbuf(FILE *stream);
int    _flushbuf(int c, FILE *stream);

#define getc(f)     (--(f)->_cnt >= 0 ? (unsigned char)*(f)->_ptr++ : _fillbuf(f))
#define putc(c, f)  (--(f)->_cnt >= 0 ? (unsigned char)(*(f)->_ptr++ = (char)(c)) \
                                      : _flushbuf((c), (f)))
#define getchar()   getc(stdin)
#define putchar(c)  putc((c), stdout)
#define feof(f)     (((f)->_flag & _IOEOF) != 0)
#define ferror(f)   (((f)->_flag & _IOERR) != 0)
#define fileno(f)   ((f)->_file)

#endif /* _STDIO_H */
