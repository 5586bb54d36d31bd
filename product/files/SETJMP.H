/* SETJMP.H - non-local jumps.  VQ3K LITE 1.6B C library.
   A jmp_buf holds the registers that a function must preserve, the stack
   pointer and the return address. */
#ifndef _SETJMP_H
#define _SETJMP_H

typedef struct {
    unsigned int j_ebx;
    unsigned int j_esi;
    unsigned int j_edi;
    unsigned int j_ebp;
    unsigned int j_esp;
    unsigned int j_eip;
} jmp_buf[1];

int  setjmp(jmp_buf env);
void longjmp(jmp_buf env, int value);

#endif /* _SETJMP_H */
