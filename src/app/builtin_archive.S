// The built-in resource archive, which the build packs, as constant data of the library.
        .section .rdata, "dr"
        .globl  _tesmar_builtin_archive, _tesmar_builtin_archive_size
_tesmar_builtin_archive:
        .incbin "builtin.wrs"
1:      .balign 4
_tesmar_builtin_archive_size:
        .long   1b - _tesmar_builtin_archive
