#pragma once

#include "data/ReportId.h"
#include "ui/editors/FormLayout.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DBComboBox;
class DBDateEdit;
class FollowUpRules;
class PersonDetails;

// The case of disease report editor over pFIBDataSetCOD, in the terms of the statutory form
// F2508A: the author, the affected person, the disease with the doctor's statement, and the
// work that led to it. The organisation's details are copied in by the record rules at each save.
class TFrmCOD : public TFrmEditorBase
{
    Q_OBJECT
public:
    enum Tab
    {
        IncidentTab,
        AdditionalTab,
        ActionsTab,
        PropertiesTab
    };

    explicit TFrmCOD(TDMod &dm, QWidget *parent = nullptr);

    QWidget *control(const QString &column) const { return m_form.control(column); }
    template <typename T> T *control(const QString &column) const { return m_form.control<T>(column); }
    QWidget *caption(const QString &column) const { return m_form.caption(column); }
    DBComboBox *authorBox() const;
    DBComboBox *personBox() const;
    DBDateEdit *reportDate() const;
    ActionListPart *actions() const { return m_actions; }

    // The two follow-up questions: each shows or hides its details (never emptying them);
    // moveFocus: details shown take the cursor where their rule says.
    void applyFollowUps(bool moveFocus = true);

    static const QString kWorksHere;      // AFF_PERSON_WORK_AT_THIS_ADDR
    static const QString kWhereTheyWork;  // WHERE_DO_THEY_NORM_WORK_ADDR
    static const QString kAffectedPerson; // IS_THE_AFFECTED_PERSON
    static const QString kDetails;        // IS_THE_AFFECTED_PERSON_DETAILS

protected:
    QString reportName() const override { return rpt::COD; }
    void mainStateChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildIncident();
    QWidget *captionAbove(QGridLayout *grid, const QString &caption, const FormField &field, QWidget *parent);
    void incidentInFront();

    PersonDetails *m_people = nullptr;
    FollowUpRules *m_rules = nullptr;
    ActionListPart *m_actions = nullptr;
    formlayout::FormControls m_form;
    bool m_shown = false;
};
