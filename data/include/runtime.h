// What every Quill program can use, also one with a WinMain, which runs without the engine.
//
// Any other function of a library needs a prototype and a line "name;library!export", either in api.def or as
//     #define PRAGMA_API MessageBox;user32.dll!MessageBoxA

// A number with 22 bits before the point and 10 after it.
typedef fixed var;

#define NULL 0
#define sizeof _sizeof

// Mathematics. Angles are in radians.
double abs(double x);
double fabs(double x);
long labs(long x);
double fmod(double x, double divisor);
double sqrt(double x);
double pow(double base, double exponent);
double exp(double x);
double log(double x);
double log10(double x);
double sin(double angle);
double cos(double angle);
double tan(double angle);
double asin(double x);
double acos(double x);
double atan(double x);
double atan2(double y, double x);
double sinh(double x);
double cosh(double x);
double tanh(double x);
int rand();
void srand(long seed);

// Memory
void* malloc(long size);
void* realloc(void* block, long size);
void free(void* block);
void* memcpy(void* target, void* source, long size);
void* memset(void* target, int value, long size);
int memcmp(void* a, void* b, long size);

// Characters
char* strcpy(char* target, char* source);
char* strcat(char* target, char* source);
char* strdup(char* text);
int strcmp(char* a, char* b);
long strlen(char* text);

// Shows a message box. Arguments are passed as they are: cast a var or a float to double for "%f".
int printf(char* format, ...);

// Windows
void __stdcall Sleep(long milliseconds);
long __stdcall LoadLibrary(char* file);
long __stdcall GetProcAddress(long library, char* name);

// The address of "library!export", or 0. Assign it to a prototype to call it.
long DefineApi(char* library_export);
