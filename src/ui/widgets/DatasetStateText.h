#pragma once

#include "crv_ui_widgets_export.h"

#include "data/Dataset.h"

#include <QLabel>
#include <QPointer>

// The state of a dataset as a status-bar pane shows it.
CRV_UI_WIDGETS_EXPORT QString datasetStateText(const Dataset *ds);

// A status-bar pane that follows one dataset's state; the dataset can be swapped at any time.
class CRV_UI_WIDGETS_EXPORT DatasetStateLabel : public QLabel
{
    Q_OBJECT
public:
    explicit DatasetStateLabel(QWidget *parent = nullptr);
    void setDataset(Dataset *ds);
    Dataset *dataset() const { return m_ds; }

private:
    void refresh();

    QPointer<Dataset> m_ds;
    QMetaObject::Connection m_conn;
};
