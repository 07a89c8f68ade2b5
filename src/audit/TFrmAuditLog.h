#pragma once

#include "data/AuditLog.h"

#include <QDialog>

class AuditLogModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace fb {
class Attachment;
}

// "Audit Log": who changed what and when, newest first and read as the list scrolls, with
// filters by table, user, date range and record key, a record's whole history, export to CSV
// and printing. Nothing here writes to the database.
class TFrmAuditLog : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAuditLog(fb::Attachment &att, QWidget *parent = nullptr);
    ~TFrmAuditLog() override;

    AuditLogModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }
    QComboBox *tableBox() const { return m_table; }
    QComboBox *userBox() const { return m_user; }
    QLineEdit *keyEdit() const { return m_key; }
    QCheckBox *fromCheck() const { return m_fromOn; }
    QCheckBox *toCheck() const { return m_toOn; }
    QDateEdit *fromDate() const { return m_from; }
    QDateEdit *toDate() const { return m_to; }

    AuditLog::Filter filterShown() const;
    void applyFilter();
    void clearFilter();
    // Every change to the record of the selected row, oldest first.
    void showRecordHistory();
    void exportCsv();
    void print(const QString &device);

private:
    void refreshStatus();

    fb::Attachment &m_att;
    AuditLogModel *m_model;
    QTableView *m_view;
    QComboBox *m_table;
    QComboBox *m_user;
    QLineEdit *m_key;
    QCheckBox *m_fromOn;
    QCheckBox *m_toOn;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_status;
    QPushButton *m_history;
};
