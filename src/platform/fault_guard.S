// The fault guard: see fault_guard.h.
        .intel_syntax noprefix

// The guard's stack frame. It begins with the two words that the system expects of a handler frame.
        .set    FRAME_NEXT, 0
        .set    FRAME_HANDLER, 4
        .set    FRAME_X87_CONTROL, 8
        .set    FRAME_SSE_CONTROL, 12
        .set    FRAME_SIZE, 16
        .set    ARG_FUNCTION, FRAME_SIZE + 20   // past four saved registers and the return address
        .set    ARG_CONTEXT, ARG_FUNCTION + 4
        .set    ARG_FAULT, ARG_FUNCTION + 8

// EXCEPTION_RECORD, and what its code and flags can say.
        .set    RECORD_CODE, 0
        .set    RECORD_FLAGS, 4
        .set    RECORD_ADDRESS, 12
        .set    FLAGS_UNWINDING, 6
        .set    CODE_IS_FAULT, 0x80000000       // clear in debugger messages, which have handlers of their own
        .set    CONTINUE_SEARCH, 1

        .text

// int FaultGuard_Call(void (*function)(void*), void* context, Fault* fault)
        .globl  _FaultGuard_Call
_FaultGuard_Call:
        push    ebp
        push    ebx
        push    esi
        push    edi
        sub     esp, FRAME_SIZE
        fnstcw  [esp + FRAME_X87_CONTROL]
        stmxcsr [esp + FRAME_SSE_CONTROL]
        mov     dword ptr [esp + FRAME_HANDLER], offset OnException
        mov     eax, fs:[0]
        mov     [esp + FRAME_NEXT], eax
        mov     fs:[0], esp

        push    [esp + ARG_CONTEXT]
        call    [esp + 4 + ARG_FUNCTION]
        add     esp, 4
        xor     eax, eax

LeaveGuard:
        mov     ecx, [esp + FRAME_NEXT]
        mov     fs:[0], ecx
        add     esp, FRAME_SIZE
        pop     edi
        pop     esi
        pop     ebx
        pop     ebp
        ret

// EXCEPTION_DISPOSITION OnException(EXCEPTION_RECORD* record, void* frame, CONTEXT*, void*)
OnException:
        mov     eax, [esp + 4]
        test    dword ptr [eax + RECORD_FLAGS], FLAGS_UNWINDING
        jnz     NotOurs
        test    dword ptr [eax + RECORD_CODE], CODE_IS_FAULT
        jz      NotOurs

        mov     edx, [esp + 8]
        mov     ecx, [edx + ARG_FAULT]
        push    [eax + RECORD_CODE]
        pop     [ecx]
        push    [eax + RECORD_ADDRESS]
        pop     [ecx + 4]

        // Let the handler frames inside ours (the system's, a plugin's) clean up. RtlUnwind keeps no register.
        push    edx
        push    0
        push    eax
        push    offset Unwound
        push    edx
        call    _RtlUnwind@16
Unwound:
        pop     esp

        fninit
        fldcw   [esp + FRAME_X87_CONTROL]
        ldmxcsr [esp + FRAME_SSE_CONTROL]
        cld
        mov     eax, 1
        jmp     LeaveGuard

NotOurs:
        mov     eax, CONTINUE_SEARCH
        ret
