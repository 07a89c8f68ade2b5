/*
 * Implements the storage behind the dataset's rows. reset fixes the column layout and the width of
 * a row's offsets. allocate hands out 4-byte-aligned pieces of large blocks that are not freed
 * until the next reset. packRow copies a statement buffer's non-NULL values behind a table of
 * per-column offsets, and append and pack both use it. appendEmpty and setValues keep rows as
 * shared vectors of decoded values instead, and save and restore move a slot between the two
 * forms.
 */
#include "data/RowStore.h"

#include <algorithm>
#include <cstring>

void RowStore::reset(const QVector<fb::Column> &columns)
{
    m_columns = columns;
    // The largest row the layout can give decides the width of its offsets.
    size_t largest = size_t(columns.size()) * 2;
    for (const fb::Column &c : columns)
        largest += c.length + (c.sqlType == SQL_VARYING ? 2 : 0) + 3;
    // 0xFFFF is the NULL marker of a 16-bit offset, so a layout whose bound reaches it switches to
    // 32-bit offsets.
    m_wide = largest >= 0xFFFF;
    m_blocks.clear();
    m_used = m_capacity = m_blockBytes = 0;
    m_rows.clear();
    m_values.clear();
    m_live.clear();
}

unsigned char *RowStore::allocate(size_t bytes)
{
    // Rounds up to a multiple of 4: a 10-byte row takes 12.
    bytes = (bytes + 3) & ~size_t(3); // offsets stay aligned
    if (m_used + bytes > m_capacity) {
        // A new block is at least 256 KiB, or as large as one oversized row. The rest of the old
        // block stays unused, and rows already handed out never move.
        m_capacity = std::max<size_t>(256 * 1024, bytes);
        m_blocks.emplace_back(new unsigned char[m_capacity]);
        m_blockBytes += m_capacity;
        m_used = 0;
    }
    unsigned char *p = m_blocks.back().get() + m_used;
    m_used += bytes;
    return p;
}

// The fetch loop of every list: one pass for the sizes, one for the copy, nothing else.
template <typename ColumnAt>
const unsigned char *RowStore::packRow(const unsigned char *buf, int n, ColumnAt columnAt)
{
    // Marks a NULL column in m_sizes; such a column takes no value bytes.
    static constexpr unsigned kAbsent = ~0u;
    const size_t width = m_wide ? 4 : 2;
    m_sizes.resize(size_t(n));
    size_t bytes = size_t(n) * width;
    for (int i = 0; i < n; ++i) {
        const fb::Column &c = columnAt(i);
        const unsigned size = fb::Statement::isNull(c, buf) ? kAbsent : fb::Statement::valueSize(c, buf);
        m_sizes[size_t(i)] = size;
        if (size != kAbsent)
            bytes += size;
    }
    unsigned char *row = allocate(bytes);
    size_t pos = size_t(n) * width;
    for (int i = 0; i < n; ++i) {
        const unsigned size = m_sizes[size_t(i)];
        // A NULL column's offset is all ones; narrowed to 16 bits it becomes 0xFFFF, which raw()
        // also reads as NULL.
        quint32 offset = 0xFFFFFFFFu;
        if (size != kAbsent) {
            // For two narrow columns where the first is NULL and the second holds 4 bytes, the
            // offsets are 0xFFFF and 4, and the row is 8 bytes.
            std::memcpy(row + pos, buf + columnAt(i).offset, size);
            offset = quint32(pos);
            pos += size;
        }
        if (m_wide) {
            std::memcpy(row + size_t(i) * 4, &offset, 4);
        } else {
            const quint16 narrow = quint16(offset);
            std::memcpy(row + size_t(i) * 2, &narrow, 2);
        }
    }
    return row;
}

int RowStore::append(const unsigned char *buf)
{
    const QVector<fb::Column> &columns = m_columns;
    // The row uses the layout given to reset() and starts live.
    m_rows.push_back(packRow(buf, int(columns.size()), [&columns](int i) -> const fb::Column & { return columns[i]; }));
    m_live.push_back(1);
    return int(m_rows.size()) - 1;
}

const unsigned char *RowStore::pack(const unsigned char *buf, const QVector<fb::Column> &source,
                                    const QVector<int> &map)
{
    // Column i is taken from source[map[i]], so the packed row matches the layout of the rows
    // already held.
    return packRow(buf, int(map.size()), [&](int i) -> const fb::Column & { return source[map[i]]; });
}

void RowStore::setPacked(int slot, const unsigned char *row)
{
    m_rows[size_t(slot)] = row;
    // Packed bytes replace any decoded values the slot held.
    m_values.remove(slot);
}

int RowStore::appendEmpty(int columns)
{
    // A null row pointer marks a slot of decoded values; the vector starts with null QVariants.
    m_rows.push_back(nullptr);
    m_live.push_back(1);
    const int slot = int(m_rows.size()) - 1;
    setValues(slot, QVector<QVariant>(columns));
    return slot;
}

void RowStore::setValues(int slot, QVector<QVariant> values)
{
    m_rows[size_t(slot)] = nullptr;
    // Shared, so a Saved taken earlier keeps the old vector after a later setValues replaces it.
    m_values.insert(slot, std::make_shared<const QVector<QVariant>>(std::move(values)));
}

RowStore::Saved RowStore::save(int slot) const
{
    // A packed row needs only its pointer, which stays valid because blocks are kept until reset.
    return Saved{m_rows[size_t(slot)], isPacked(slot) ? nullptr : m_values.value(slot)};
}

void RowStore::restore(int slot, const Saved &saved)
{
    m_rows[size_t(slot)] = saved.packed;
    if (saved.packed)
        m_values.remove(slot);
    else
        m_values.insert(slot, saved.values);
}

size_t RowStore::bytesHeld() const
{
    // An estimate: allocated blocks, slot vectors and each decoded vector with its strings'
    // characters.
    size_t bytes = m_blockBytes + m_rows.capacity() * sizeof(m_rows[0]) + m_live.capacity();
    for (const auto &v : m_values) {
        bytes += sizeof(int) + sizeof(v) + (v ? sizeof(*v) + size_t(v->capacity()) * sizeof(QVariant) : 0);
        if (v) {
            for (const QVariant &value : *v)
                if (value.typeId() == QMetaType::QString)
                    bytes += size_t(value.toString().capacity()) * sizeof(QChar);
        }
    }
    return bytes;
}
