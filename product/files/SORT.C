/* SORT.C - sorts the lines of its input and writes them out.
   Usage:  SORT [-r] < FILE
   -r sorts in reverse order. At most 2000 lines of 255 characters. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAXLINES 2000
#define MAXLEN   256

static char *lines[MAXLINES];
static int reverse;

static int compare(const void *a, const void *b)
{
    int result = strcmp(*(char * const *)a, *(char * const *)b);
    return reverse ? -result : result;
}

int main(int argc, char *argv[])
{
    char buffer[MAXLEN];
    int n = 0, i;

    if (argc > 1 && strcmp(argv[1], "-r") == 0)
        reverse = 1;

    while (fgets(buffer, sizeof buffer, stdin) != NULL) {
        if (n == MAXLINES) {
            fprintf(stderr, "SORT: more than %d lines\n", MAXLINES);
            return EXIT_FAILURE;
        }
        lines[n] = malloc(strlen(buffer) + 1);
        if (lines[n] == NULL) {
            fprintf(stderr, "SORT: out of memory\n");
            return EXIT_FAILURE;
        }
        strcpy(lines[n], buffer);
        n++;
    }

    qsort(lines, n, sizeof lines[0], compare);
    for (i = 0; i < n; i++) {
        fputs(lines[i], stdout);
        free(lines[i]);
    }
    return EXIT_SUCCESS;
}
