#pragma once

#include "ui/editors/TFrmEditorBase.h"

// "Maintain Options": the database-wide reminder and review periods, the change-logging flag and
// the central e-mail address, over the one OPTIONS row. The opener opens pFIBDataSetOptions.
class TFrmOptions : public TFrmEditorBase
{
    Q_OBJECT
public:
    explicit TFrmOptions(TDMod &dm, QWidget *parent = nullptr);

    // Whole days from none to three years.
    static constexpr int kMaxPeriod = 1095;
    // The largest file one may attach, in MB, as the database's check allows it.
    static constexpr int kMaxAttachmentMb = 2000;
    const QList<Form> &forms() const { return m_forms; }

private:
    QList<Form> m_forms;
};
