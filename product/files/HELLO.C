/* HELLO.C - the first program.
   Compile it with:  VQ3K HELLO.C
   and run it with:  HELLO */
#include <stdio.h>

int main(void)
{
    printf("Hello from VQ3K LITE!\n");
    return 0;
}
