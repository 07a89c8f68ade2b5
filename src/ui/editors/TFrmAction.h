#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class QLineEdit;
class QPushButton;
class DBDateEdit;

// The action editor over pFIBDataSetAction.
class TFrmAction : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmAction(TDMod &dm, QWidget *parent = nullptr);

    QLineEdit *recordIdentifier() const { return m_identifier; }
    QPushButton *openRecordButton() const { return m_openRecord; }
    DBDateEdit *completeByDate() const { return m_completeBy; }
    const Form &form() const { return m_form; }

    // "...": opens the editor of the record the action belongs to.
    void openAssociatedRecord();
    // Presets of a new action, the "..." enabling and the record identifier.
    void refresh();

protected:
    QString reportName() const override { return rpt::Act; }
    void mainStateChanged() override { refresh(); }

private:
    Form m_form;
    QLineEdit *m_identifier = nullptr;
    QPushButton *m_openRecord = nullptr;
    DBDateEdit *m_completeBy = nullptr;
};
