// Where a patched debug slot calls. The slot may lie between any two lines of the listing, with arguments half pushed
// or a result waiting in EAX or on the x87 stack, so everything is kept.
        .intel_syntax noprefix

        .set    X87_STATE_SIZE, 108
        .set    RETURN_ADDRESS, 36              // past the general registers and the flags

        .text

        .globl  _Debug_Trap
_Debug_Trap:
        pushfd
        pushad
        mov     ebp, esp
        sub     esp, X87_STATE_SIZE
        fnsave  [esp]
        fldcw   [esp]                           // fnsave has emptied the x87 stack, but also reset the precision

        push    [ebp + RETURN_ADDRESS]
        call    _Debug_OnTrap
        add     esp, 4

        frstor  [esp]
        mov     esp, ebp
        popad
        popfd
        ret
