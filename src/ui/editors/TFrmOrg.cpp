/*
 * Builds the organisation editor over the dataset handed to the base: the name and type of work
 * sit above the tabs, followed by tabs for contact, web and email, and emergency numbers, then the
 * notes and properties tabs. Every control is bound to a column of that one dataset through the
 * form builders, so typing edits the row directly. The emergency tab has a "Copy to all" button
 * whose handler copies the police number into the other three number columns inside runCommand.
 */
#include "ui/editors/TFrmOrg.h"

#include "data/ErrorHandler.h"
#include "ui/editors/FormGroup.h"
#include "ui/widgets/WindowTable.h"
#include "ui/editors/EditorHelpers.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmOrg::TFrmOrg(TDMod &dm, QWidget *parent) : TFrmEditorBase(dm, dm.pFIBDataSetOrg, WindowTable::Organisation, parent)
{
    setObjectName(QStringLiteral("TFrmOrg"));
    setWindowTitle(QStringLiteral("Organisation"));
    Dataset *org = mainDataset();
    // There is one organisation: it is neither added nor removed here.
    newAction()->setVisible(false);
    deleteAction()->setVisible(false);

    auto *top = new QWidget(this);
    auto *topGrid = new QGridLayout(top);
    // Type of Work is the second of these two rows, so the RIDDOR label placed below at row 1,
    // column 2 sits beside it.
    FormTable::build(topGrid, org,
                     {{QStringLiteral("Organisation Name:"), QStringLiteral("ORG_NAME")},
                      {QStringLiteral("Type of Work:"), QStringLiteral("TYPE_OF_WORK")}},
                     resolver());
    // The type of work goes onto the statutory accident reports.
    topGrid->addWidget(new QLabel(QStringLiteral("(RIDDOR)"), top), 1, 2);
    // Index 0 puts this block ahead of anything body() already holds.
    body()->insertWidget(0, top);

    Form form;
    auto *contact = new QWidget;
    auto *contactRow = new QHBoxLayout(contact);
    // With stretch factors 3 and 2, the address group takes three fifths of the row's spare width
    // and the telephone group two fifths.
    contactRow->addWidget(formGroup(QStringLiteral("Address:"), org, addressRows(), form, resolver()), 3);
    contactRow->addWidget(formGroup(QStringLiteral("Telephone No.s"), org, telephoneRows(), form, resolver()), 2,
                          Qt::AlignTop);
    tabs()->addTab(scrolling(contact), QStringLiteral("Contact Information"));

    tabs()->addTab(scrolling(webAndEmailPage(org, QStringLiteral("Email:"), QStringLiteral("Web Address:"), resolver())),
                   QStringLiteral("Web and Email "));

    Form emergencyForm;
    QWidget *emergency = FormTable::page(org,
                                         {{QStringLiteral("Police Tel. No."), QStringLiteral("POLICE_TEL_NBR")},
                                          {QStringLiteral("Ambulance Tel. No."), QStringLiteral("AMBULANCE_TEL_NBR")},
                                          {QStringLiteral("Fire Tel. No."), QStringLiteral("FIRE_TEL_NBR")},
                                          {QStringLiteral("Security Tel. No."), QStringLiteral("SECURITY_TEL_NBR")}},
                                         emergencyForm, resolver());
    // The button is parented to the emergency page and placed at row 0, column 2, beside the
    // police number, which is that page's first row.
    m_copyToAll = new QPushButton(QStringLiteral("Copy to all"), emergency);
    m_copyToAll->setObjectName(QStringLiteral("CopyToAll"));
    // With auto-default off, the button does not become the default button when it gains focus.
    m_copyToAll->setAutoDefault(false);
    connect(m_copyToAll, &QPushButton::clicked, this, &TFrmOrg::copyToAll);
    // The placements below rely on FormTable::page laying the page out on a grid.
    auto *emergencyGrid = qobject_cast<QGridLayout *>(emergency->layout());
    emergencyGrid->addWidget(m_copyToAll, 0, 2);
    // The numbers are short: the fields need not span the window.
    emergencyGrid->setColumnStretch(1, 0);
    // Column 1, which holds the fields, takes no spare width; column 3, past the button, takes all
    // of it.
    emergencyGrid->setColumnStretch(3, 1);
    // The tab order runs police, then the button, then ambulance, so the button comes straight
    // after the number it copies.
    setTabOrder(emergencyForm.control(QStringLiteral("POLICE_TEL_NBR")), m_copyToAll);
    setTabOrder(m_copyToAll, emergencyForm.control(QStringLiteral("AMBULANCE_TEL_NBR")));
    tabs()->addTab(scrolling(emergency), QStringLiteral("Emergency and Security"));

    addNotesTab();
    addPropertiesTab();
    resize(640, 460);
}

void TFrmOrg::copyToAll()
{
    Dataset *org = mainDataset();
    // Writing starts editing, so the copied numbers are kept like typed ones.
    runCommand([org] {
        // The police value is read once, and that same value, empty or not, overwrites all three
        // other columns.
        const QVariant police = org->value(QStringLiteral("POLICE_TEL_NBR"));
        for (const char *column : {"AMBULANCE_TEL_NBR", "FIRE_TEL_NBR", "SECURITY_TEL_NBR"})
            org->setValue(QLatin1String(column), police);
    });
}
