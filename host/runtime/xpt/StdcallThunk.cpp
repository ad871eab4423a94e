#include "host/runtime/xpt/StdcallThunk.h"

// cdecl, i386: [ebp+8] aFunction, [ebp+12] aWords, [ebp+16] aCount,
// [ebp+20] aPopped. The stack is 16-byte aligned at the call; EDI keeps
// the stack pointer from before the pushes to measure what the callee took.
asm(R"(
    .text
    .globl _XptCallStdcall
    .def _XptCallStdcall; .scl 2; .type 32; .endef
_XptCallStdcall:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    leal (,%ecx,4), %edx
    movl %esp, %eax
    subl %edx, %eax
    andl $-16, %eax
    addl %edx, %eax
    movl %eax, %esp
    movl %esp, %edi
1:
    testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:
    movl 16(%ebp), %edx
    leal (,%edx,4), %edx
    subl %edx, %edi
    call *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    leal -8(%ebp), %esp
    popl %edi
    popl %esi
    popl %ebp
    ret
)");
