#include <bits/functexcept.h>

#include <cstdlib>

// Mendor throws nothing of its own and catches nothing: a failure of the C++ runtime itself (no
// memory left, a length beyond what a container can hold) ends the program either way. These
// definitions make that end a plain abort instead of the runtime's reporting machinery, which
// would link exception classes, a second string implementation and a 37 KB demangler into
// Mendor.exe (it ships on a floppy).
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
}  // namespace std
