// See foreign_call.h. The stack pointer comes back from EBP, so it does not matter who removes the arguments.
        .intel_syntax noprefix
        .text

// int32_t Foreign_Call(const void* function, int32_t a, int32_t b, int32_t c, int32_t d)
        .globl  _Foreign_Call
_Foreign_Call:
        push    ebp
        mov     ebp, esp
        push    [ebp + 24]
        push    [ebp + 20]
        push    [ebp + 16]
        push    [ebp + 12]
        call    [ebp + 8]
        leave
        ret
