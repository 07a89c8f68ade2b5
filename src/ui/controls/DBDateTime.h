#pragma once

#include "crv_ui_controls_export.h"

#include "ui/controls/FieldLink.h"

#include <QDateEdit>
#include <QTimeEdit>

// Date picker shown as dd/mm/yyyy. An empty field shows blank; the user can empty it again
// (Delete) when the field may be empty.
class CRV_UI_CONTROLS_EXPORT DBDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit DBDateEdit(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

    // Null when blank.
    QDate chosenDate() const;
    // What the user does when picking a date: stores it and reports it to the date checks.
    void chooseDate(const QDate &date);
    void setAllowEmpty(bool on) { m_allowEmpty = on; }
    bool allowEmpty() const;

signals:
    // The user finished choosing a different date (calendar pick, or leaving the field after typing).
    void dateChosen(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void finish();
    FieldLink m_link;
    QDate m_reported; // the value the checks last saw, so leaving an unchanged field asks nothing
    int m_allowEmpty = -1; // -1: by the field's required flag
};

// Time of day as hh:mm; an empty field shows blank.
class CRV_UI_CONTROLS_EXPORT DBTimeEdit : public QTimeEdit
{
    Q_OBJECT
public:
    explicit DBTimeEdit(QWidget *parent = nullptr);
    void bind(Dataset *ds, const QString &field) { m_link.bind(ds, field); }
    FieldLink &link() { return m_link; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    FieldLink m_link;
};
