#pragma once

#include <QDate>
#include <QWidget>

class QCheckBox;
class QDateEdit;

// A date picker with a check box in front: ticked it shows its date as dd.MM.yyyy, unticked it
// shows nothing and stands for "no date". Without the check box it always holds a date.
class CheckedDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit CheckedDateEdit(bool checkable, QWidget *parent = nullptr);

    void setDate(const QDate &date);
    // The date shown while ticked, kept while unticked.
    QDate date() const { return m_date; }
    void setChecked(bool on);
    bool isChecked() const;
    // The date when ticked (or not checkable), otherwise a null date.
    QDate chosenDate() const { return isChecked() ? m_date : QDate(); }
    // What the box shows now.
    QString displayedText() const;

    QCheckBox *checkBox() const { return m_check; }
    QDateEdit *dateEdit() const { return m_edit; }

    static inline const QString kFormat = QStringLiteral("dd.MM.yyyy");

signals:
    void changed();

private:
    void refresh();

    QCheckBox *m_check = nullptr;
    QDateEdit *m_edit = nullptr;
    QDate m_date;
    bool m_refreshing = false;
};
