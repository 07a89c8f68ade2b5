/*
 * Serves report rows from a data module dataset by row position, and ties detail pipelines to
 * their master row in one of two ways. A detail whose dataset follows the master's in the data
 * module is reached by moving the master dataset's current row. Any other detail is matched on
 * link-field values, against groups of its rows built once per reading. A pipeline with its own
 * select runs it again only when the record's parameter values change. Every read that may reach
 * the database goes through guarded, which reports an error and marks the pipeline failed instead
 * of throwing.
 */
#include "reports/DatasetPipeline.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"

#include <QRegularExpression>

namespace reports {

namespace {

// The values that tie a detail row to its master row, as one text; NULL matches only NULL.
template <typename Value> QString linkKey(qsizetype count, Value &&value)
{
    QString key;
    for (qsizetype i = 0; i < count; ++i) {
        const QVariant v = value(i);
        // A separator follows each value, and NULL writes a marker of its own instead of
        // toString's empty text, so NULL and an empty string fall into different groups.
        key += v.isNull() ? QStringLiteral("\x01") : v.toString();
        key += QChar(0x1f);
    }
    return key;
}

} // namespace

DatasetPipeline::DatasetPipeline(Dataset *dataset) : m_ds(dataset) {}

DatasetPipeline::DatasetPipeline(const Dataset &like, const QString &select, fb::Transaction &transaction,
                                 WriteTransaction &writes, const DatasetPipeline *record)
    : m_record(record)
{
    // The copy keeps the source's fields and formats but drops its write statements, master link,
    // links and lookups, and fetches all rows, so it reads on its own and is tied to no master
    // dataset.
    DatasetDef def = like.definition();
    def.selectSql = select;
    def.insertSql.clear();
    def.updateSql.clear();
    def.deleteSql.clear();
    def.refreshSql.clear();
    def.master.clear();
    def.links.clear();
    def.lookups.clear();
    def.fetchAll = true;
    def.opensWithMaster = false;
    m_own = std::make_unique<Dataset>(def, transaction, writes);
    m_ds = m_own.get();
    // Parameter names are the :name tokens of the select, upper-cased and listed once each: ":id"
    // twice and ":Id" once give the single entry ID.
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    for (const QRegularExpressionMatch &m : param.globalMatch(select))
        if (!m_params.contains(m.captured(1).toUpper())) m_params << m.captured(1).toUpper();
}

DatasetPipeline::~DatasetPipeline()
{
    // A run cut short still gives the window its row back.
    if (m_running) restoreRow();
}

void DatasetPipeline::restoreRow()
{
    // Nothing to do without an open dataset, without a saved row, or when the row has not moved.
    if (!m_ds || !m_ds->isOpen() || m_savedRow < 0 || m_ds->currentRow() == m_savedRow) return;
    try {
        m_ds->setCurrentRow(m_savedRow);
    } catch (const Abort &) {
        // Reported already; the dataset stays where the failed read left it.
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
}

void DatasetPipeline::addDetail(const QString &name, DatasetPipeline *detail, const QStringList &linkFields)
{
    m_details.push_back({name, detail, linkFields});
}

bool DatasetPipeline::usable() const
{
    return !m_failed && m_ds && m_ds->isOpen();
}

// Reads that may reach the database: the error has been shown when Abort arrives here.
template <typename F> bool DatasetPipeline::guarded(F &&read) const
{
    // No shown code clears m_failed, so after one error the pipeline reads nothing more; failed()
    // tells the caller.
    if (m_failed) return false;
    try {
        read();
        return true;
    } catch (const Abort &) {
    } catch (const fb::Error &e) {
        pFibErrorHandler::pFibErrorHandlerFIBErrorEvent(e);
    }
    m_failed = true;
    return false;
}

bool DatasetPipeline::readOwnRows()
{
    QHash<QString, QVariant> params;
    for (const QString &p : m_params)
        params.insert(p, m_record ? m_record->value(p) : QVariant());
    // Each parameter takes the record pipeline's value for the same-named field, NULL when there
    // is no record; unchanged values reuse the rows already read.
    if (m_read && params == m_readWith) return !m_failed;
    return guarded([&] {
        // Cleared first so that a reading cut short by an error is not taken as done; m_grouped is
        // cleared because new rows need new groups.
        m_read = false;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            m_own->setParameter(it.key(), it.value());
        m_own->close();
        m_own->open();
        m_readWith = params;
        m_read = true;
        m_grouped = false;
    });
}

void DatasetPipeline::firstLinked()
{
    m_matches = nullptr;
    m_match = 0;
    guarded([&] {
        // Groups are rebuilt only after a new reading or for other link fields: every row is filed
        // under its link key, so each master row then finds its rows with one lookup instead of a
        // scan.
        if (!m_grouped || m_groupedBy != m_linkFields) {
            m_ds->fetchAll();
            m_groups.clear();
            QList<int> columns;
            for (const QString &f : m_linkFields)
                columns << m_ds->fieldIndex(f);
            for (int r = 0; r < m_ds->rowCount(); ++r)
                m_groups[linkKey(columns.size(), [&](qsizetype i) { return m_ds->valueAt(r, columns.at(i)); })]
                    .push_back(r);
            m_groupedBy = m_linkFields;
            m_grouped = true;
        }
        const auto it = m_groups.constFind(
            linkKey(m_linkFields.size(), [&](qsizetype i) { return m_linkMaster->value(m_linkFields.at(i)); }));
        if (it != m_groups.constEnd()) m_matches = &*it;
    });
    // A master row without matches leaves m_row at -1 from first(), so the detail is empty.
    if (m_matches && !m_matches->empty()) m_row = m_matches->front();
}

void DatasetPipeline::first()
{
    m_row = -1;
    if (!usable()) return;
    // CurrentRow yields only the dataset's current row, without a fetch.
    if (range() == Range::CurrentRow) {
        m_row = m_ds->currentRow();
        return;
    }
    if (m_linkMaster) {
        firstLinked();
        return;
    }
    if (!guarded([&] { m_ds->fetchAll(); })) return;
    m_row = m_ds->rowCount() > 0 ? 0 : -1;
}

void DatasetPipeline::next()
{
    if (m_row < 0) return;
    // Linked details step through the master row's matches; the others walk the positions to the
    // last row.
    if (range() == Range::CurrentRow || !usable())
        m_row = -1;
    else if (m_linkMaster)
        m_row = m_matches && ++m_match < m_matches->size() ? (*m_matches)[m_match] : -1;
    else
        m_row = m_row + 1 < m_ds->rowCount() ? m_row + 1 : -1;
}

QVariant DatasetPipeline::value(const QString &field) const
{
    QVariant v;
    if (m_row >= 0 && usable()) guarded([&] { v = m_ds->valueAt(m_row, m_ds->fieldIndex(field)); });
    return v;
}

QString DatasetPipeline::displayText(const QString &field) const
{
    QString text;
    if (m_row >= 0 && usable()) guarded([&] { text = m_ds->displayText(m_row, m_ds->fieldIndex(field)); });
    return text;
}

ReportPipeline *DatasetPipeline::detail(const QString &name)
{
    for (Detail &d : m_details) {
        if (d.name != name) continue;
        if (m_row < 0 || !usable()) return nullptr;
        DatasetPipeline *p = d.pipeline;
        // A data-module detail holds the master row's records once the master dataset stands on
        // that row, so the master is moved to m_row when needed.
        if (p->m_ds && p->m_ds->master() == m_ds) {
            // The data module re-selects the detail when its master's current row changes.
            if (m_ds->currentRow() != m_row && !guarded([&] { m_ds->setCurrentRow(m_row); })) return nullptr;
            if (p->m_failed) return nullptr;
            p->m_linkMaster = nullptr;
        } else {
            // Otherwise, with link fields the detail filters by this row, and without them it
            // takes all its rows; an own reading is refreshed for the record's current values
            // first.
            p->m_linkMaster = d.linkFields.isEmpty() ? nullptr : this;
            p->m_linkFields = d.linkFields;
            if (p->m_own && !p->readOwnRows()) return nullptr;
        }
        // A detail handed out is always read in full, whatever range it had.
        p->setRange(Range::AllRows);
        return p;
    }
    return nullptr;
}

void DatasetPipeline::beginRun()
{
    if (m_running) return;
    m_running = true;
    m_grouped = false;
    // The row endRun goes back to; -1 means there is nothing to restore.
    m_savedRow = usable() ? m_ds->currentRow() : -1;
    // A whole-list run fetches all rows up front.
    if (usable() && range() == Range::AllRows) guarded([&] { m_ds->fetchAll(); });
    // Starts every registered detail as well; m_running keeps each pipeline to one start and one
    // end per run, even when it is reached twice.
    for (Detail &d : m_details)
        d.pipeline->beginRun();
}

void DatasetPipeline::endRun()
{
    if (!m_running) return;
    m_running = false;
    // The master first: putting it back re-selects its details, whose rows are restored next.
    restoreRow();
    for (Detail &d : m_details)
        d.pipeline->endRun();
}

} // namespace reports
