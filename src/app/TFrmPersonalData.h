#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TDMod;

// "Personal Data": how long each kind of record is kept, with the suggested period and where
// it comes from, and the records kept past their rule. Only a supervisor changes the rules.
class TFrmPersonalData : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPersonalData(TDMod &dm, QWidget *parent = nullptr);

    // Reads the rules and the records past them again; false when the database has no rules yet.
    bool refresh();
    // Stores the years shown; false when nothing was stored (the error is reported).
    bool saveRules();
    // Anonymises every record kept past its rule, after asking; a progress dialog lets a long run
    // stop between records. Returns how many were anonymised.
    int anonymise();

    QTableWidget *rules() const { return m_rules; }
    QTableWidget *records() const { return m_records; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *anonymiseButton() const { return m_anonymise; }

private:
    void showRules(const QMap<QString, int> &years);

    TDMod &m_dm;
    QTableWidget *m_rules;
    QTableWidget *m_records;
    QLabel *m_count;
    QLabel *m_notice;
    QPushButton *m_save;
    QPushButton *m_anonymise;
    bool m_mayChange = false;
};
