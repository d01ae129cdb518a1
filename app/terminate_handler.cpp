#include <cstdlib>

// The C++ runtime's default handler for an uncaught exception prints the exception's demangled
// type, which links a 37 KB demangler into the program. Mendor throws nothing of its own, so a
// plain abort serves as well.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
