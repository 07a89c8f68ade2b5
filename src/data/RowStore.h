#pragma once

#include "fb/Statement.h"

#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

// The rows a dataset holds, by slot. Rows read from a cursor are packed as the client
// delivered them: per column a 32-bit offset (kNull for NULL), then the values, VARCHARs only
// as long as their text, in large blocks that never move. Rows the program made (new rows,
// rows re-read after a post) hold decoded values instead. A removed row keeps its slot.
class RowStore
{
public:
    void reset();
    int size() const { return int(m_rows.size()); }

    // Packs the row of a statement's output buffer, described by columns.
    int append(const unsigned char *buffer, const QVector<fb::Column> &columns);
    // A row without packed bytes: its values are set with setValues().
    int appendEmpty();
    void setValues(int slot, QVector<QVariant> values);
    // Decoded values of a row the program made; null for packed rows.
    const QVector<QVariant> *values(int slot) const { return m_values[size_t(slot)].get(); }
    // Where a packed column's value starts; null for NULL.
    const unsigned char *raw(int slot, int column) const;

    bool isLive(int slot) const { return m_live[size_t(slot)] != 0; }
    void setLive(int slot, bool live) { m_live[size_t(slot)] = live ? 1 : 0; }

private:
    static constexpr quint32 kNull = 0xFFFFFFFFu;
    unsigned char *allocate(size_t bytes);

    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_capacity = 0;
    std::vector<const unsigned char *> m_rows; // per slot; null for rows the program made
    std::vector<std::unique_ptr<QVector<QVariant>>> m_values;
    std::vector<char> m_live;
};
