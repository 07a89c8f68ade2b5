#pragma once

#include "data/ReportId.h"
#include "ui/editors/TFrmEditorBase.h"

class DatasetGrid;
class QPushButton;

// The department editor over pFIBDataSetDepartment, with the department's locations.
class TFrmDep : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmDep(TDMod &dm, QWidget *parent = nullptr);

    QPushButton *copyAddressButton() const { return m_copyAddress; }
    QPushButton *copyTelephoneButton() const { return m_copyTelephone; }
    DatasetGrid *locationsGrid() const { return m_locations; }

    // The organisation's address or telephone numbers, as shown, over the department's.
    void copyParentAddress();
    void copyParentTelephones();

protected:
    QString reportName() const override { return rpt::Dep; }

private:
    void copyFromOrganisation(const QStringList &columns);

    QPushButton *m_copyAddress = nullptr;
    QPushButton *m_copyTelephone = nullptr;
    DatasetGrid *m_locations = nullptr;
};
