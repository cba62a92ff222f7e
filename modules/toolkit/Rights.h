#pragma once

#include <QByteArray>

namespace toolkit {

// A user's rights block: one bit per option, bit k at byte k / 8, bit k % 8 from the
// least significant.
class RightsBlock
{
public:
    static constexpr int Size = 200;

    RightsBlock() : m_bytes(Size, '\0') {}
    // A stored value shorter than the block grants nothing beyond its end.
    explicit RightsBlock(const QByteArray &stored);

    bool has(int bit) const;
    void set(int bit, bool on);
    const QByteArray &bytes() const { return m_bytes; }
    bool operator==(const RightsBlock &other) const = default;

private:
    QByteArray m_bytes;
};

} // namespace toolkit
