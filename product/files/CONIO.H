/* CONIO.H - direct console input and output.  VQ3K LITE 1.6B C library.
   These functions bypass the buffered streams of STDIO.H and talk to the
   console directly. Not part of the C standard. */
#ifndef _CONIO_H
#define _CONIO_H

int   getch(void);              /* one key, not echoed */
int   getche(void);             /* one key, echoed */
int   kbhit(void);              /* non-zero when a key is waiting */
int   putch(int c);             /* one character to the console */
int   ungetch(int c);           /* push a key back */
char *cgets(char *buffer);      /* a line: buffer[0] holds the room, buffer[1] the length */
int   cputs(const char *text);  /* a text to the console */
int   cprintf(const char *format, ...);
int   cscanf(const char *format, ...);

void  clrscr(void);             /* clear the screen */
void  clreol(void);             /* clear to the end of the line */
void  gotoxy(int x, int y);     /* move the cursor; the top left corner is 1, 1 */
int   wherex(void);
int   wherey(void);
void  textcolor(int color);
void  textbackground(int color);

#define BLACK        0
#define BLUE         1
#define GREEN        2
#define CYAN         3
#define RED          4
#define MAGENTA      5
#define BROWN        6
#define LIGHTGRAY    7
#define DARKGRAY     8
#define LIGHTBLUE    9
#define LIGHTGREEN   10
#define LIGHTCYAN    11
#define LIGHTRED     12
#define LIGHTMAGENTA 13
#define YELLOW       14
#define WHITE        15

#endif /* _CONIO_H */
