/* CALC.C - a small calculator.
   Reads one expression per line, with numbers, + - * / and brackets, and
   prints its value. An empty line ends the program.

   The grammar, one function per rule:
     expression = term { ("+" | "-") term }
     term       = factor { ("*" | "/") factor }
     factor     = number | "(" expression ")" | "-" factor              */
#include <stdio.h>
#include <stdlib.h>
#include <ctype.h>
#include <setjmp.h>

static const char *next;        /* the next character of the expression */
static jmp_buf failure;         /* where an error returns to */

static double expression(void);

static void skipSpaces(void)
{
    while (*next == ' ' || *next == '\t')
        next++;
}

static void fail(const char *message)
{
    printf("error: %s\n", message);
    longjmp(failure, 1);
}

static double factor(void)
{
    double value;
    char *end;

    skipSpaces();
    if (*next == '(') {
        next++;
        value = expression();
        skipSpaces();
        if (*next != ')')
            fail("')' expected");
        next++;
        return value;
    }
    if (*next == '-') {
        next++;
        return -factor();
    }
    value = strtod(next, &end);
    if (end == next)
        fail("number expected");
    next = end;
    return value;
}

static double term(void)
{
    double value = factor(), divisor;

    for (;;) {
        skipSpaces();
        if (*next == '*') {
            next++;
            value *= factor();
        } else if (*next == '/') {
            next++;
            divisor = factor();
            if (divisor == 0.0)
                fail("division by zero");
            value /= divisor;
        } else
            return value;
    }
}

static double expression(void)
{
    double value = term();

    for (;;) {
        skipSpaces();
        if (*next == '+') {
            next++;
            value += term();
        } else if (*next == '-') {
            next++;
            value -= term();
        } else
            return value;
    }
}

int main(void)
{
    char line[256];
    double value;

    printf("CALC - type an expression, or an empty line to stop\n");
    while (printf("> "), fgets(line, sizeof line, stdin) != NULL) {
        if (line[0] == '\n')
            break;
        next = line;
        if (setjmp(failure) == 0) {
            value = expression();
            skipSpaces();
            if (*next != '\n' && *next != '\0')
                fail("unexpected text after the expression");
            printf("= %g\n", value);
        }
    }
    return 0;
}
