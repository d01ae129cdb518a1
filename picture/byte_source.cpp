/*
 * Copies from the borrowed buffer at the current position.
 */
#include "picture/byte_source.h"

#include <cstring>

namespace picture {

int64_t MemorySource::Read(void* destination, uint32_t length) {
    if (m_readLog) m_readLog->push_back(length);
    // A position past the end, set by Seek, leaves nothing available, so Read returns 0.
    size_t available = m_position < m_size ? m_size - m_position : 0;
    size_t count = length < available ? length : available;
    if (count > 0) std::memcpy(destination, m_data + m_position, count);
    m_position += count;
    return static_cast<int64_t>(count);
}

}  // namespace picture
