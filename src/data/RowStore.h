#pragma once

#include "fb/Statement.h"

#include <QHash>
#include <QVariant>
#include <QVector>

#include <cstring>
#include <memory>
#include <vector>

// The rows a dataset holds, by slot. Rows read from a cursor are packed as the client
// delivered them: per column an offset (16 bits when every value of the layout fits, else 32;
// all ones for NULL), then the values, VARCHARs only as long as their text, in large blocks
// that never move. Rows the program made (new rows, rows it could not pack) hold decoded
// values instead. A removed row keeps its slot.
class RowStore
{
public:
    // Forgets every row; the columns describe the rows that will be packed.
    void reset(const QVector<fb::Column> &columns = {});
    int size() const { return int(m_rows.size()); }

    // Packs the row of a statement's output buffer, described by the columns given to reset().
    int append(const unsigned char *buffer);
    // A row of decoded values (all NULL until setValues()).
    int appendEmpty(int columns);
    void setValues(int slot, QVector<QVariant> values);

    // Packs another statement's row in the layout of the rows held: column i comes from the
    // source column map[i], which has the same type. Not yet a row of any slot; setPacked()
    // makes it one.
    const unsigned char *pack(const unsigned char *buffer, const QVector<fb::Column> &source, const QVector<int> &map);
    void setPacked(int slot, const unsigned char *row);

    // What a slot holds, to put it back when a save is undone.
    struct Saved
    {
        const unsigned char *packed = nullptr;
        std::shared_ptr<const QVector<QVariant>> values;
    };
    Saved save(int slot) const;
    void restore(int slot, const Saved &saved);

    bool isPacked(int slot) const { return m_rows[size_t(slot)] != nullptr; }
    // Decoded values of a row that is not packed; null for packed rows.
    const QVector<QVariant> *values(int slot) const
    {
        return isPacked(slot) ? nullptr : m_values.value(slot).get();
    }
    // Where a packed column's value starts; null for NULL.
    const unsigned char *raw(int slot, int column) const
    {
        const unsigned char *row = m_rows[size_t(slot)];
        quint32 offset;
        if (m_wide) {
            std::memcpy(&offset, row + size_t(column) * 4, 4);
            return offset == 0xFFFFFFFFu ? nullptr : row + offset;
        }
        quint16 narrow;
        std::memcpy(&narrow, row + size_t(column) * 2, 2);
        return narrow == 0xFFFFu ? nullptr : row + narrow;
    }

    bool isLive(int slot) const { return m_live[size_t(slot)] != 0; }
    void setLive(int slot, bool live) { m_live[size_t(slot)] = live ? 1 : 0; }

    // Bytes held for the rows (packed blocks, slots and decoded values), for measurements.
    size_t bytesHeld() const;

private:
    unsigned char *allocate(size_t bytes);
    template <typename ColumnAt> const unsigned char *packRow(const unsigned char *buf, int n, ColumnAt columnAt);

    QVector<fb::Column> m_columns;
    bool m_wide = false; // 32-bit offsets
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    size_t m_used = 0;
    size_t m_capacity = 0;
    size_t m_blockBytes = 0;
    std::vector<const unsigned char *> m_rows; // per slot; null for rows of decoded values
    QHash<int, std::shared_ptr<const QVector<QVariant>>> m_values; // shared with saves that may be undone
    std::vector<char> m_live;
    std::vector<unsigned> m_sizes; // of the row being packed
};
