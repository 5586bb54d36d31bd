/* CTYPE.H - character classes.  VQ3K LITE 1.6B C library.
   The classes come from a table of 257 entries, indexed by the character plus
   one, so that EOF (-1) may be tested as well. Only the C locale is supported. */
#ifndef _CTYPE_H
#define _CTYPE_H

#define _UPPER   0x01   /* upper case letter */
#define _LOWER   0x02   /* lower case letter */
#define _DIGIT   0x04   /* decimal digit */
#define _SPACE   0x08   /* space, tab, line feed, vertical tab, form feed, return */
#define _PUNCT   0x10   /* punctuation */
#define _CONTROL 0x20   /* control character */
#define _BLANK   0x40   /* space */
#define _HEX     0x80   /* hexadecimal digit */

extern const unsigned char _ctype[257];

int isalnum(int c);
int isalpha(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int tolower(int c);
int toupper(int c);

#define isalnum(c)  (_ctype[(c) + 1] & (_UPPER | _LOWER | _DIGIT))
#define isalpha(c)  (_ctype[(c) + 1] & (_UPPER | _LOWER))
#define iscntrl(c)  (_ctype[(c) + 1] & _CONTROL)
#define isdigit(c)  (_ctype[(c) + 1] & _DIGIT)
#define isgraph(c)  (_ctype[(c) + 1] & (_PUNCT | _UPPER | _LOWER | _DIGIT))
#define islower(c)  (_ctype[(c) + 1] & _LOWER)
#define isprint(c)  (_ctype[(c) + 1] & (_BLANK | _PUNCT | _UPPER | _LOWER | _DIGIT))
#define ispunct(c)  (_ctype[(c) + 1] & _PUNCT)
#define isspace(c)  (_ctype[(c) + 1] & _SPACE)
#define isupper(c)  (_ctype[(c) + 1] & _UPPER)
#define isxdigit(c) (_ctype[(c) + 1] & _HEX)

#define _tolower(c) ((c) + 'a' - 'A')
#define _toupper(c) ((c) + 'A' - 'a')
#define isascii(c)  ((unsigned)(c) < 128)
#define toascii(c)  ((c) & 0x7F)

#endif /* _CTYPE_H */
