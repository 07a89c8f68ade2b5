/*
 * Builds titled group boxes of captioned form rows, plus the standard row lists that the
 * organisation editors put in them. formGroup creates a grid inside a new group box, has
 * FormTable::build fill it, and hands the resulting Form back through its out parameter. groupGrid
 * recovers that grid so callers can add widgets to it later. webAndEmailPage stacks two such
 * groups on one page.
 */
#include "ui/editors/FormGroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

QGroupBox *formGroup(const QString &title, Dataset *ds, const QVector<FormField> &rows, Form &form,
                     const FormTable::Resolver &resolve)
{
    auto *box = new QGroupBox(title);
    auto *grid = new QGridLayout(box);
    // The previous contents of form are replaced, so a caller that builds several groups into one
    // Form keeps only the last group's controls.
    form = FormTable::build(grid, ds, rows, resolve);
    return box;
}

QGridLayout *groupGrid(QGroupBox *group)
{
    // Gives null when the group's layout is not a QGridLayout, for example on a group box that
    // formGroup did not make.
    return qobject_cast<QGridLayout *>(group->layout());
}

QVector<FormField> addressRows(const QString &p)
{
    // The prefix goes in front of each column name, so "NOK1_" gives NOK1_STREET; the captions
    // stay the same.
    return {
        {QStringLiteral("Property Reference:"), p + QStringLiteral("PROPERTY_REFERENCE")},
        {QStringLiteral("Street:"), p + QStringLiteral("STREET")},
        {QStringLiteral("Locality:"), p + QStringLiteral("LOCALITY")},
        {QStringLiteral("Postal Town:"), p + QStringLiteral("POSTAL_TOWN")},
        {QStringLiteral("County:"), p + QStringLiteral("COUNTY")},
        {QStringLiteral("Postcode:"), p + QStringLiteral("POSTAL_CODE")},
    };
}

QVector<FormField> telephoneRows()
{
    return {
        {QStringLiteral("Tel No. (1)"), QStringLiteral("TEL_NBR1")},
        {QStringLiteral("Tel No. (2)"), QStringLiteral("TEL_NBR2")},
        {QStringLiteral("Fax No."), QStringLiteral("FAX_NBR")},
    };
}

QWidget *webAndEmailPage(Dataset *ds, const QString &emailTitle, const QString &webCaption,
                         const FormTable::Resolver &resolve)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    // Both groups share this Form, so afterwards it holds only the web group's controls, and it is
    // not returned.
    Form form;
    column->addWidget(formGroup(emailTitle, ds,
                                {{QStringLiteral("Email Address (1):"), QStringLiteral("EMAIL_ADDR1")},
                                 {QStringLiteral("Email Address (2):"), QStringLiteral("EMAIL_ADDR2")}},
                                form, resolve));
    column->addWidget(formGroup(QStringLiteral("Web:"), ds, {{webCaption, QStringLiteral("WEB_SITE")}}, form, resolve));
    // The stretch keeps both groups at the top of the page.
    column->addStretch(1);
    return page;
}
