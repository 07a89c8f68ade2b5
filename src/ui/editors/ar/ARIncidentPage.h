#pragma once

#include "ui/editors/FormLayout.h"

#include <QWidget>

class Dataset;
class DBComboBox;
class DBDateEdit;
class FollowUpRules;
class PersonDetails;
class QLabel;
class TDMod;

// "Incident Details" of the accident report: the author, the incident, the kind of accident,
// the description and the RIDDOR answers, with the follow-up questions their answers open.
class ARIncidentPage : public QWidget
{
    Q_OBJECT
public:
    ARIncidentPage(TDMod &dm, PersonDetails &people, QWidget *parent = nullptr);

    QWidget *control(const QString &column) const;
    template <typename T> T *control(const QString &column) const { return qobject_cast<T *>(control(column)); }
    QWidget *caption(const QString &column) const { return m_controls.caption(column); }
    DBComboBox *authorBox() const;
    DBDateEdit *incidentDate() const;
    DBDateEdit *reportDate() const;
    QLabel *addressCaption() const { return m_addressCaption; }
    QWidget *whereFrame() const { return m_whereFrame; }
    FollowUpRules *rules() const { return m_rules; }

    // The department box's list: "department - location" for each location, in the list's order.
    QStringList departmentItems() const;

    // The questions whose answers show or hide others, as the editor applies them.
    static const QString kAtYourAddress;
    static const QString kWhere;
    static const QString kWhatHappened;
    static const QString kReportable;
    void applyRule(const QString &question, bool moveFocus = true);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void applyAddressCaption();

    TDMod &m_dm;
    Dataset *m_ar;
    formlayout::FormControls m_controls;
    FollowUpRules *m_rules = nullptr;
    QLabel *m_addressCaption = nullptr;
    QWidget *m_whereFrame = nullptr;
};
