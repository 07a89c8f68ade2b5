#pragma once

#include <QDialog>

class QPlainTextEdit;
class QTableWidget;
class TDMod;

// "Reminders Sent": every reminder mail tried, newest first, with its items and the server's
// answer or the error. Read-only: the record of sends cannot be changed.
class TFrmRemindersSent : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRemindersSent(TDMod &dm, QWidget *parent = nullptr);

    // Reads the record again; false when the database has none.
    bool refresh();
    QTableWidget *table() const { return m_table; }
    QPlainTextEdit *items() const { return m_items; }

private:
    void showItems();

    TDMod &m_dm;
    QTableWidget *m_table;
    QPlainTextEdit *m_items;
    QStringList m_texts; // the items of each row, as mailed
};
