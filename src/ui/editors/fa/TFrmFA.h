#pragma once

#include "data/ReportId.h"
#include "ui/editors/FormLayout.h"
#include "ui/editors/TFrmEditorBase.h"

class ActionListPart;
class DBComboBox;
class DBDateEdit;
class FollowUpRules;
class PersonDetails;

// The first aid treatment record editor over pFIBDataSetFA: the incident, the treatment and who
// gave it, the ambulance and hospital, and the person treated, whose details come from the
// personnel list when the name is chosen.
class TFrmFA : public TFrmEditorBase
{
    Q_OBJECT
public:
    enum Tab
    {
        DetailsTab,
        AdditionalTab,
        ActionsTab,
        PropertiesTab
    };

    explicit TFrmFA(TDMod &dm, QWidget *parent = nullptr);

    // The controls by column.
    QWidget *control(const QString &column) const { return m_form.control(column); }
    template <typename T> T *control(const QString &column) const { return m_form.control<T>(column); }
    DBComboBox *personBox() const;
    DBComboBox *careProviderBox() const;
    DBComboBox *ambulanceBox() const;
    DBDateEdit *incidentDate() const;
    // The hospital's name and address with its caption, shown only when an ambulance was required.
    bool hospitalShown() const;
    ActionListPart *actions() const { return m_actions; }

    // Shows or hides the hospital by the answer shown for the ambulance (emptied when hidden);
    // moveFocus: a hospital shown takes the cursor.
    void applyAmbulanceRule(bool moveFocus = true);

    static const QString kAmbulance; // AMBULANCE_REQUIRED
    static const QString kConsent;   // CONSENT_SAFETY_REPS
    static const QString kHospital;  // NAME_AND_ADDR_OF_HOSPITAL

protected:
    QString reportName() const override { return rpt::FA; }
    void mainStateChanged() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildDetails();

    PersonDetails *m_people = nullptr;
    FollowUpRules *m_rules = nullptr;
    ActionListPart *m_actions = nullptr;
    formlayout::FormControls m_form;
    bool m_shown = false;
};
