// The stack work of waiting and resuming: see native_tasks.h, and quill/back/codegen/machine_code.h for the frames.
        .intel_syntax noprefix

        .set    PAGE_SIZE, 4096

// An entry that may suspend its caller. With the caller's EBP pushed, the top of the stack is a CallSite. `decide`
// answers with the caller's suspension exit, which finds everything it needs through EBP, or with 0 to return.
        .macro  SUSPENDING entry, decide
        .globl  \entry
\entry:
        push    ebp
        push    esp
        call    \decide
        add     esp, 8
        test    eax, eax
        jz      1f
        jmp     eax
1:      ret
        .endm

        .text

        SUSPENDING _Quill_Wait, _Quill_SuspendForTime
        SUSPENDING _Quill_Inkey, _Quill_SuspendForLine
        SUSPENDING _Quill_Inchar, _Quill_SuspendForKey

// void Quill_ResumeFrame(resume_address, frame, size, data_area, value)
        .set    ARG_RESUME_ADDRESS, 8
        .set    ARG_FRAME, 12
        .set    ARG_SIZE, 16
        .set    ARG_DATA_AREA, 20
        .set    ARG_VALUE, 24

        .globl  _Quill_ResumeFrame
_Quill_ResumeFrame:
        push    ebp
        mov     ebp, esp
        call    Reenter
        emms                                    // drops a floating result
        leave                                   // a stdcall function has removed arguments that it never got
        ret

// Builds what the function's prologue once built, and jumps into its middle. Its epilogue returns from here.
Reenter:
        push    ebp
        push    ebx
        push    esi
        push    edi

        mov     ecx, [ebp + ARG_SIZE]
TouchPage:                                      // the stack grows only if each of its pages is touched in turn
        cmp     ecx, PAGE_SIZE
        jb      CopyFrame
        sub     esp, PAGE_SIZE
        test    [esp], eax
        sub     ecx, PAGE_SIZE
        jmp     TouchPage

CopyFrame:
        sub     esp, ecx
        mov     edi, esp
        mov     esi, [ebp + ARG_FRAME]
        mov     ecx, [ebp + ARG_SIZE]
        shr     ecx, 2
        rep movsd

        mov     ebx, [ebp + ARG_DATA_AREA]
        mov     eax, [ebp + ARG_VALUE]
        mov     edx, [ebp + ARG_RESUME_ADDRESS]
        mov     ebp, esp
        jmp     edx
