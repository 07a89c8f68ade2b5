#pragma once

#include "data/DatasetId.h"
#include "data/ReportId.h"
#include "data/WindowId.h"
#include "ui/editors/TFrmEditorBase.h"

#include <functional>

class EditableGrid;
class QLineEdit;

// A column whose cells are picked from a list (the lists that name other records).
struct LookupChoice
{
    QString column;
    std::function<QStringList(TDMod &)> values;
    QString emptyText = {}; // what an empty cell means, offered as the first choice
    bool freeText = false;  // other text may be typed too
};

// One of the short lists other records pick from, shown in the one window all such lists share.
struct LookupListDef
{
    WindowId windowClass; // win::Hazard
    QString caption;
    DatasetId dataset;   // ds::Haz
    QStringList columns; // grid columns
    QString searchColumn;
    ReportId report = {}; // list report behind Print and Preview; none: the window has neither
    QString saveCaption = QStringLiteral("Save Record");
    QVector<LookupChoice> choices = {};
};

const QVector<LookupListDef> &lookupListDefs();
const LookupListDef *lookupListDef(const QString &windowClass);

// The lookup list editor: record commands, "Search:" box, editable grid, OK/Cancel.
class TFrmLookupList : public TFrmEditorBase
{
    Q_OBJECT
public:
    TFrmLookupList(TDMod &dm, const LookupListDef &def, QWidget *parent = nullptr);

    const LookupListDef &definition() const { return m_def; }
    QLineEdit *searchBox() const { return m_search; }
    EditableGrid *grid() const { return m_grid; }
    void search(const QString &text);

protected:
    QString reportName() const override { return m_def.report; }
    void finishPendingInput(bool keep) override;

private:
    LookupListDef m_def;
    QLineEdit *m_search;
    EditableGrid *m_grid;
};

#define CRV_LOOKUP_WINDOW(Class)                                                                                       \
    class Class : public TFrmLookupList                                                                                \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Class(TDMod &dm, QWidget *parent = nullptr)                                                           \
            : TFrmLookupList(dm, *lookupListDef(QStringLiteral(#Class)), parent)                                       \
        {                                                                                                              \
        }                                                                                                              \
    };
CRV_LOOKUP_WINDOW(TFrmSkill)
CRV_LOOKUP_WINDOW(TFrmPAR)
CRV_LOOKUP_WINDOW(TFrmPPE)
CRV_LOOKUP_WINDOW(TFrmPermit)
CRV_LOOKUP_WINDOW(TFrmHazard)
CRV_LOOKUP_WINDOW(TFrmActCat)
CRV_LOOKUP_WINDOW(TFrmEqptList)
CRV_LOOKUP_WINDOW(TFrmDSEQuestions)
CRV_LOOKUP_WINDOW(TFrmSkillReq)
CRV_LOOKUP_WINDOW(TFrmTaskSkill)
#undef CRV_LOOKUP_WINDOW

// Shows a lookup list editor modally on its dataset as it is (the editors' Maintain buttons).
int openLookupEditor(TDMod &dm, const QString &windowClass, QWidget *parent);
// The main window's Maintain commands: opens the list's dataset, shows the window, closes the
// dataset afterwards (the next workspace switch reopens it).
int runMaintainCommand(TDMod &dm, const QString &windowClass, QWidget *parent);
