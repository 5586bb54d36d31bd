/* SIEVE.C - the prime numbers below 8192, by the sieve of Eratosthenes.
   Prints them ten to a line and their count at the end. */
#include <stdio.h>
#include <string.h>

#define LIMIT 8192

static char composite[LIMIT];

int main(void)
{
    int n, k, count = 0;

    memset(composite, 0, sizeof composite);
    for (n = 2; n * n < LIMIT; n++) {
        if (composite[n])
            continue;
        for (k = n * n; k < LIMIT; k += n)
            composite[k] = 1;
    }

    for (n = 2; n < LIMIT; n++) {
        if (composite[n])
            continue;
        printf("%6d", n);
        if (++count % 10 == 0)
            printf("\n");
    }
    printf("\n%d primes below %d\n", count, LIMIT);
    return 0;
}
