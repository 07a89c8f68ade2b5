/*
 * Builds the department editor. At the top are the name and the manager, with a create-person
 * button. A contact tab holds address and telephone groups, each with a button that copies the
 * organisation's values. Further tabs hold web and email, a grid of the department's locations
 * from pFIBDataSetDepLocView, notes and properties. Both copy buttons go through
 * copyFromOrganisation. It opens the organisation dataset when needed and writes each listed
 * column into the department record under the same name.
 */
#include "ui/editors/TFrmDep.h"

#include "data/DatasetId.h"
#include "data/ErrorHandler.h"
#include "ui/editors/FormGroup.h"
#include "ui/widgets/DatasetGrid.h"
#include "ui/widgets/WindowTable.h"
#include "ui/editors/EditorHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The column names are the same in the organisation and department datasets; the list order is the
// order the values are written.
const QStringList kAddress{
    QStringLiteral("PROPERTY_REFERENCE"), QStringLiteral("STREET"), QStringLiteral("LOCALITY"),
    QStringLiteral("POSTAL_TOWN"),        QStringLiteral("COUNTY"), QStringLiteral("POSTAL_CODE")};
const QStringList kTelephones{QStringLiteral("TEL_NBR1"), QStringLiteral("TEL_NBR2"), QStringLiteral("FAX_NBR")};

// grid->rowCount() is the next free row, so each call adds the button on a new last row, in column
// 1, below the fields already in the group.
QPushButton *groupButton(QGroupBox *group, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, group);
    b->setObjectName(name);
    b->setAutoDefault(false);
    QGridLayout *grid = groupGrid(group);
    grid->addWidget(b, grid->rowCount(), 1, Qt::AlignLeft);
    return b;
}
} // namespace

TFrmDep::TFrmDep(TDMod &dm, QWidget *parent)
    : TFrmEditorBase(dm, dm.pFIBDataSetDepartment, WindowTable::Department, parent)
{
    setObjectName(QStringLiteral("TFrmDep"));
    setWindowTitle(QStringLiteral("Departments"));
    Dataset *dep = mainDataset();

    auto *top = new QWidget(this);
    auto *topGrid = new QGridLayout(top);
    const Form head = FormTable::build(topGrid, dep,
                                       {{QStringLiteral("Department:"), QStringLiteral("DEPARTMENT_NAME")},
                                        {QStringLiteral("Department Manager:"),
                                         QStringLiteral("DEPARTMENT_MANAGER"),
                                         ControlKind::Lookup,
                                         {},
                                         ds::LUPer,
                                         QStringLiteral("FULL_NAME")}},
                                       resolver());
    QToolButton *createPerson = createButton(WindowTable::Person, QStringLiteral("Create Person"));
    createPerson->setObjectName(QStringLiteral("CreatePerson"));
    topGrid->addWidget(createPerson, 1, 2);
    // Tab moves from the manager lookup to the create-person button beside it.
    setTabOrder(head.control(QStringLiteral("DEPARTMENT_MANAGER")), createPerson);
    // Index 0 puts the strip first in the body, ahead of the tabs.
    body()->insertWidget(0, top);

    // One Form collects the controls of both groups.
    Form form;
    auto *contact = new QWidget;
    auto *contactRow = new QHBoxLayout(contact);
    QGroupBox *address = formGroup(QStringLiteral("Address:"), dep, addressRows(), form, resolver());
    m_copyAddress =
        groupButton(address, QStringLiteral("Copy Parent Organisation Address "), QStringLiteral("CopyAddress"));
    connect(m_copyAddress, &QPushButton::clicked, this, &TFrmDep::copyParentAddress);
    QGroupBox *telephones = formGroup(QStringLiteral("Telephone No.s"), dep, telephoneRows(), form, resolver());
    m_copyTelephone = groupButton(telephones, QStringLiteral("Copy Parent Organisation Tel. No.s "),
                                  QStringLiteral("CopyTelephones"));
    connect(m_copyTelephone, &QPushButton::clicked, this, &TFrmDep::copyParentTelephones);
    contactRow->addWidget(address, 3);
    // Stretches 3 and 2 give the address group more width; the telephone group keeps to the top.
    contactRow->addWidget(telephones, 2, Qt::AlignTop);
    tabs()->addTab(scrolling(contact), QStringLiteral("Contact Information"));

    tabs()->addTab(scrolling(webAndEmailPage(dep, QStringLiteral("eMail:"), QStringLiteral("www Address:"), resolver())),
                   QStringLiteral("Web and EMail "));

    m_locations = new DatasetGrid;
    m_locations->setObjectName(QStringLiteral("DepartmentLocations"));
    m_locations->setAlternatingRowColors(true);
    m_locations->setDataset(dm.pFIBDataSetDepLocView);
    m_locations->setColumns({{QStringLiteral("LOCATION_NAME")}, {QStringLiteral("TEL_NBR")}});
    tabs()->addTab(m_locations, QStringLiteral("Department Locations"));

    addNotesTab();
    addPropertiesTab();
    resize(680, 470);

    // The manager is picked from the people list, which the department workspace has open.
    runCommand([&dm] {
        if (!dm.pFIBDataSetLUPer->isOpen())
            dm.pFIBDataSetLUPer->open();
    });
}

void TFrmDep::copyParentAddress()
{
    copyFromOrganisation(kAddress);
}

void TFrmDep::copyParentTelephones()
{
    copyFromOrganisation(kTelephones);
}

void TFrmDep::copyFromOrganisation(const QStringList &columns)
{
    Dataset *dep = mainDataset();
    Dataset *org = dataModule().pFIBDataSetOrg;
    runCommand([&] {
        if (!org->isOpen())
            org->open();
        // A browsing department goes into edit so setValue can write; a record already in edit or
        // insert stays as it is.
        if (dep->state() == Dataset::State::Browse)
            dep->edit();
        for (const QString &c : columns)
            dep->setValue(c, org->text(c));
    });
}
