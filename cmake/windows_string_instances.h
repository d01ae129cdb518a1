// Forced into every C++ file of the Windows build. The standard library's string and other
// templates are then made from the headers in Mendor's own objects, compiled like the rest
// without exceptions, instead of taken from the library's prebuilt copies: those were compiled
// with exceptions and bring the unwinder, the personality routine and type information into
// Mendor.exe (about 35 KB, on a floppy) for failures that only ever end the program.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0
