#pragma once

#include "data/AuditLog.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

namespace fb {
class Attachment;
class Statement;
class Transaction;
} // namespace fb

// The audit rows a filter selects, read on demand as the view scrolls: the trail grows without
// end, so the window never reads it all. The cursor lives in a read-only transaction, which lets
// the server clean up behind other users while the viewer stays open.
class AuditLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit AuditLogModel(fb::Attachment &att, QObject *parent = nullptr);
    ~AuditLogModel() override;

    // Reads the first rows of a new selection; newest first, or oldest first for a history.
    // Throws fb::Error.
    void select(const AuditLog::Filter &filter, bool newestFirst);
    const AuditLog::Filter &filter() const { return m_filter; }
    bool newestFirst() const { return m_newestFirst; }

    // The rows read so far, as text by column of AuditLog::columns().
    const QList<QStringList> &rowsRead() const { return m_rows; }
    QString value(int row, const QString &column) const;
    // Reads every remaining row (for export and printing). Throws fb::Error.
    void readAll();
    void close();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    static constexpr int kBatch = 200;

private:
    void read(int count);
    void readMore(int count);

    fb::Attachment &m_att;
    std::unique_ptr<fb::Transaction> m_tx;
    std::unique_ptr<fb::Statement> m_st;
    AuditLog::Filter m_filter;
    bool m_newestFirst = true;
    bool m_atEnd = true;
    bool m_reading = false; // a view asking for more while rows are announced waits
    QList<QStringList> m_rows;
};
