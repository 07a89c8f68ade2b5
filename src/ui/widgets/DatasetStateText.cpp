/*
 * Turns a dataset's state into the word a status-bar pane shows, with no dataset and a closed one
 * both giving "Inactive". The label keeps a single connection to its current dataset's
 * stateChanged, replaces it in setDataset, and re-reads the word after each change.
 */
#include "ui/widgets/DatasetStateText.h"

QString datasetStateText(const Dataset *ds)
{
    if (!ds)
        return QStringLiteral("Inactive");
    switch (ds->state()) {
    case Dataset::State::Closed: return QStringLiteral("Inactive");
    case Dataset::State::Browse: return QStringLiteral("Browse");
    case Dataset::State::Edit: return QStringLiteral("Edit");
    case Dataset::State::Insert: return QStringLiteral("Insert");
    }
    return QString();
}

DatasetStateLabel::DatasetStateLabel(QWidget *parent) : QLabel(parent) { refresh(); }

void DatasetStateLabel::setDataset(Dataset *ds)
{
    if (ds == m_ds)
        return;
    disconnect(m_conn);
    m_ds = ds;
    if (ds)
        m_conn = connect(ds, &Dataset::stateChanged, this, &DatasetStateLabel::refresh);
    refresh();
}

void DatasetStateLabel::refresh() { setText(datasetStateText(m_ds)); }
