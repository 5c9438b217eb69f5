// The frame of a language test. A program defines run(); each check writes one line to out.txt, and the last line is
// "done". The programs in common/ are also compiled by GCC, whose output must be the same.

#ifdef __GNUC__
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define _sizeof sizeof
#define sys_exit(reason)
#define CHECK_FILE __argv[1]
#pragma pack(1)
#else
#define CHECK_FILE "out.txt"
#define PRAGMA_API fopen;msvcrt.dll!fopen
#define PRAGMA_API fprintf;msvcrt.dll!fprintf
#define PRAGMA_API fflush;msvcrt.dll!fflush
void* fopen(char* name, char* mode);
int fprintf(void* file, char* format, ...);
int fflush(void* file);
int strcmp(char* a, char* b);
int strlen(char* text);
void* malloc(int size);
void free(void* block);
void sys_exit(char* reason);
#endif

void* check_file;
char* check_topic;
int check_number;

/// Names the checks that follow; a failure gives this name and the number of the check under it.
void topic(char* name) {
    check_topic = name;
    check_number = 0;
}

/// Writes a value that only the comparison with GCC judges.
void show(double value) {
    check_number++;
    fprintf(check_file, "%s %d: %.17g\n", check_topic, check_number, value);
    fflush(check_file);
}

void check(double expected, double actual) {
    if (expected != actual) fprintf(check_file, "FAILED, expected %.17g in ", expected);
    show(actual);
}

void run();

int main() {
    check_file = fopen(CHECK_FILE, "w");
    run();
    fprintf(check_file, "done\n");
    fflush(check_file);
    sys_exit("");
    return 0;
}
