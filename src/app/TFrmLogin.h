#pragma once

#include "data/ConnectionSettings.h"

#include <QDialog>

class HistoryComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The server-mode login window. OK checks the fields in a fixed order and, when they pass,
// writes host, protocol, user name, password, role and database path to the settings.
class TFrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget *parent = nullptr);

    // Shows the window modally with the Database field filled; true on OK (settings written).
    static bool execLogin(ConnectionSettings &settings, QWidget *parent = nullptr);

    void setDatabasePath(const QString &path);
    void setLocationRemote(bool remote);
    // Checks the fields; on a failure shows its message, focuses the field and returns false.
    bool checkFields();
    void writeTo(ConnectionSettings &settings) const;

    QRadioButton *RadioLocal;
    QRadioButton *RadioRemote;
    HistoryComboBox *ComboHost;
    QComboBox *ComboProtocol;
    HistoryComboBox *ComboDatabase;
    QPushButton *BtnBrowse;
    HistoryComboBox *ComboUserName;
    QLineEdit *EditPassword;
    QComboBox *ComboRole;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;

private:
    void okClicked();
    void browse();
};
