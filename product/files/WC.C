/* WC.C - counts the lines, words and characters of its input.
   Usage:  WC < FILE   or   WC FILE ... */
#include <stdio.h>
#include <ctype.h>

static long totalLines, totalWords, totalChars;

static void count(FILE *in, const char *name)
{
    long lines = 0, words = 0, chars = 0;
    int c, inWord = 0;

    while ((c = getc(in)) != EOF) {
        chars++;
        if (c == '\n')
            lines++;
        if (isspace(c))
            inWord = 0;
        else if (!inWord) {
            inWord = 1;
            words++;
        }
    }
    printf("%8ld %8ld %8ld %s\n", lines, words, chars, name);
    totalLines += lines;
    totalWords += words;
    totalChars += chars;
}

int main(int argc, char *argv[])
{
    int i;
    FILE *in;

    if (argc < 2) {
        count(stdin, "");
        return 0;
    }
    for (i = 1; i < argc; i++) {
        in = fopen(argv[i], "r");
        if (in == NULL) {
            fprintf(stderr, "WC: cannot open %s\n", argv[i]);
            continue;
        }
        count(in, argv[i]);
        fclose(in);
    }
    if (argc > 2)
        printf("%8ld %8ld %8ld total\n", totalLines, totalWords, totalChars);
    return 0;
}
