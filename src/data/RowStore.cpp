#include "data/RowStore.h"

#include <algorithm>
#include <cstring>

void RowStore::reset()
{
    m_blocks.clear();
    m_used = m_capacity = 0;
    m_rows.clear();
    m_values.clear();
    m_live.clear();
}

unsigned char *RowStore::allocate(size_t bytes)
{
    bytes = (bytes + 3) & ~size_t(3); // offsets stay aligned
    if (m_used + bytes > m_capacity) {
        m_capacity = std::max<size_t>(256 * 1024, bytes);
        m_blocks.emplace_back(new unsigned char[m_capacity]);
        m_used = 0;
    }
    unsigned char *p = m_blocks.back().get() + m_used;
    m_used += bytes;
    return p;
}

int RowStore::append(const unsigned char *buf, const QVector<fb::Column> &columns)
{
    const int n = int(columns.size());
    size_t bytes = size_t(n) * sizeof(quint32);
    for (const fb::Column &c : columns)
        if (!fb::Statement::isNull(c, buf))
            bytes += fb::Statement::valueSize(c, buf);
    unsigned char *row = allocate(bytes);
    size_t pos = size_t(n) * sizeof(quint32);
    for (int i = 0; i < n; ++i) {
        const fb::Column &c = columns.at(i);
        quint32 offset = kNull;
        if (!fb::Statement::isNull(c, buf)) {
            const unsigned size = fb::Statement::valueSize(c, buf);
            std::memcpy(row + pos, buf + c.offset, size);
            offset = quint32(pos);
            pos += size;
        }
        std::memcpy(row + size_t(i) * sizeof(quint32), &offset, sizeof offset);
    }
    m_rows.push_back(row);
    m_values.emplace_back();
    m_live.push_back(1);
    return int(m_rows.size()) - 1;
}

int RowStore::appendEmpty()
{
    m_rows.push_back(nullptr);
    m_values.emplace_back(std::make_unique<QVector<QVariant>>());
    m_live.push_back(1);
    return int(m_rows.size()) - 1;
}

void RowStore::setValues(int slot, QVector<QVariant> values)
{
    m_values[size_t(slot)] = std::make_unique<QVector<QVariant>>(std::move(values));
}

const unsigned char *RowStore::raw(int slot, int column) const
{
    const unsigned char *row = m_rows[size_t(slot)];
    quint32 offset;
    std::memcpy(&offset, row + size_t(column) * sizeof(quint32), sizeof offset);
    return offset == kNull ? nullptr : row + offset;
}
