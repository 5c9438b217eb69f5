// int Runtime_CallWinMain(entry, instance, command_line, show): see runtime_table.h.
        .intel_syntax noprefix

        .set    ARG_ENTRY, 8
        .set    ARG_INSTANCE, 12
        .set    ARG_COMMAND_LINE, 16
        .set    ARG_SHOW, 20

        .text

        .globl  _Runtime_CallWinMain
_Runtime_CallWinMain:
        push    ebp
        mov     ebp, esp
        push    [ebp + ARG_SHOW]
        push    [ebp + ARG_COMMAND_LINE]
        push    0                               // there is never a previous instance
        push    [ebp + ARG_INSTANCE]
        call    [ebp + ARG_ENTRY]
        leave
        ret
