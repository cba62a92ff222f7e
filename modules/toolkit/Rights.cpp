/*
 * Tests and changes single bits of a block that is always Size bytes long; bit numbers outside it
 * read as false and are ignored when set.
 */
#include "Rights.h"

namespace toolkit {

RightsBlock::RightsBlock(const QByteArray &stored) : m_bytes(stored.left(Size))
{
    // Cut or filled to exactly Size bytes, so a checked bit number always has its byte.
    m_bytes.append(QByteArray(Size - m_bytes.size(), '\0'));
}

bool RightsBlock::has(int bit) const
{
    if (bit < 0 || bit >= Size * 8)
        return false;
    // Bit 13 is bit 5 of byte 1.
    return (static_cast<unsigned char>(m_bytes[bit / 8]) >> (bit % 8)) & 1;
}

void RightsBlock::set(int bit, bool on)
{
    if (bit < 0 || bit >= Size * 8)
        return;
    const char mask = char(1 << (bit % 8));
    m_bytes[bit / 8] = on ? char(m_bytes[bit / 8] | mask) : char(m_bytes[bit / 8] & ~mask);
}

} // namespace toolkit
