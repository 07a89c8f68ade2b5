/*
 * Serves audit rows to a table view in batches of kBatch from one open cursor. select() resets the
 * model, opens a read-only transaction and a statement for the filter, and reads the first batch.
 * The view's fetchMore, and readAll for export and printing, read on through readMore, which
 * announces the new rows as inserted. Rows are held as text, one string per AuditLog::columns()
 * entry, and data() shows them through AttachmentAuditText. When the cursor runs dry, close() ends
 * the transaction and m_atEnd stops further fetches.
 */
#include "audit/AuditLogModel.h"

#include "audit/AttachmentAuditText.h"

#include "data/ErrorHandler.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QScopeGuard>

#include <limits>

AuditLogModel::AuditLogModel(fb::Attachment &att, QObject *parent) : QAbstractTableModel(parent), m_att(att) {}

AuditLogModel::~AuditLogModel() { close(); }

void AuditLogModel::close()
{
    // The statement is closed before its transaction is committed; nothing here writes, so the
    // commit only ends the read.
    if (m_st && m_st->isOpen())
        m_st->close();
    m_st.reset();
    if (m_tx && m_tx->isActive())
        m_tx->commit();
    m_tx.reset();
    // With m_atEnd set, canFetchMore is false, so a closed model is never asked to read from its
    // released statement.
    m_atEnd = true;
}

void AuditLogModel::select(const AuditLog::Filter &filter, bool newestFirst)
{
    // The reset brackets close() and the clearing of m_rows, so the view never sees rows vanish
    // outside a reset.
    beginResetModel();
    close();
    m_rows.clear();
    m_filter = filter;
    m_newestFirst = newestFirst;
    try {
        fb::TransactionOptions readOnly;
        readOnly.readOnly = true;
        m_tx = std::make_unique<fb::Transaction>(m_att, readOnly);
        m_st = std::make_unique<fb::Statement>(*m_tx, AuditLog::selectSql(filter, newestFirst));
        const QVariantMap params = AuditLog::parameters(filter);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            m_st->setParameter(it.key(), it.value());
        m_st->open();
        m_atEnd = false;
        read(kBatch);
    } catch (...) {
        // A failing select still ends the reset before rethrowing, so the view is not left inside
        // an unfinished reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

void AuditLogModel::read(int count)
{
    for (int n = 0; n < count && !m_atEnd; ++n) {
        // Running out of rows releases the cursor and the transaction at once, rather than holding
        // them until the window shuts.
        if (!m_st->fetch()) {
            close();
            break;
        }
        QStringList values;
        for (int c = 0; c < AuditLog::columns().size(); ++c) {
            const QVariant v = m_st->value(c);
            // Timestamps are formatted day first, to the second; every other value takes
            // QVariant's own text.
            values << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                                           : v.toString());
        }
        m_rows << values;
    }
}

// Rows read past the ones the view has are announced to it as inserted, those read before a
// failure too: the view must never hold fewer rows than the model.
void AuditLogModel::readMore(int count)
{
    // A request for more while rows are being read or announced is ignored; canFetchMore also
    // reports false then.
    if (m_reading)
        return;
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    const int had = int(m_rows.size());
    const auto announce = [&] {
        if (m_rows.size() == had)
            return;
        // read() appends straight to m_rows, so the new rows are cut off and put back between
        // beginInsertRows and endInsertRows. For example, with 200 rows held and 150 read, rows
        // 200 to 349 are announced.
        QList<QStringList> added = m_rows.mid(had);
        m_rows.resize(had);
        beginInsertRows({}, had, had + int(added.size()) - 1);
        m_rows += added;
        endInsertRows();
    };
    try {
        read(count);
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

// read() stops at the end of the cursor, so the largest int only means no limit.
void AuditLogModel::readAll() { readMore(std::numeric_limits<int>::max()); }

QString AuditLogModel::value(int row, const QString &column) const
{
    const int c = int(AuditLog::columns().indexOf(column));
    // An unknown column name, or a row outside those read, gives an empty string.
    return row >= 0 && row < m_rows.size() && c >= 0 ? m_rows.at(row).value(c) : QString();
}

int AuditLogModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int AuditLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(AuditLog::columns().size());
}

QVariant AuditLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // The tooltip carries the same text as the cell, which shows a value wider than its column.
    return AttachmentAuditText::shown(m_rows.at(index.row()), index.column());
}

QVariant AuditLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return AuditLog::captions().value(section);
}

// The model is flat: only the invisible root can fetch.
bool AuditLogModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && !m_atEnd && !m_reading; }

void AuditLogModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // Runs while the view lays out: a failure is shown after it, once.
    runHoldingErrors([&] { readMore(kBatch); });
}
