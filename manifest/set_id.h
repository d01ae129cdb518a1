#pragma once
// New set ids: 128 bits from the system's random number generator, as 32 hexadecimal digits.
#include <string>

namespace manifest {

// False when the system gave no random bits (the id is then left empty).
bool NewSetId(std::string& id);

}  // namespace manifest
