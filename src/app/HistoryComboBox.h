#pragma once

#include "app/LoginHistory.h"

#include <QComboBox>

// An editable combo box whose drop-down remembers earlier entries. Leaving the field or
// pressing Enter puts a non-empty text first; picking an entry moves it first; every change
// is saved at once. The text's context menu can remove the shown entry from the history.
class HistoryComboBox : public QComboBox
{
    Q_OBJECT
public:
    HistoryComboBox(LoginHistory history, QWidget *parent = nullptr);

    void rememberText();
    void removeCurrentFromHistory();
    QStringList entries() const;

signals:
    void enterPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setEntries(const QStringList &entries);

    LoginHistory m_history;
};
