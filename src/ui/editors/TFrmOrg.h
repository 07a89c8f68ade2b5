#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class QPushButton;

// The organisation editor over the one ORGANISATION row: Edit and Save only.
class TFrmOrg : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmOrg(TDMod &dm, QWidget *parent = nullptr);

    QPushButton *copyToAllButton() const { return m_copyToAll; }
    // "Copy to all": the police number into the ambulance, fire and security numbers.
    void copyToAll();

protected:
    QString reportName() const override { return rpt::Org; }

private:
    QPushButton *m_copyToAll = nullptr;
};
