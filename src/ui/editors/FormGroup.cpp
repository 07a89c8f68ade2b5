#include "ui/editors/FormGroup.h"

#include <QGridLayout>
#include <QGroupBox>

QGroupBox *formGroup(const QString &title, Dataset *ds, const QVector<FormField> &rows, Form &form,
                     const FormTable::Resolver &resolve)
{
    auto *box = new QGroupBox(title);
    auto *grid = new QGridLayout(box);
    form = FormTable::build(grid, ds, rows, resolve);
    return box;
}

QGridLayout *groupGrid(QGroupBox *group)
{
    return qobject_cast<QGridLayout *>(group->layout());
}

QVector<FormField> addressRows(const QString &p)
{
    return {
        {QStringLiteral("Property Reference:"), p + QStringLiteral("PROPERTY_REFERENCE")},
        {QStringLiteral("Street:"), p + QStringLiteral("STREET")},
        {QStringLiteral("Locality:"), p + QStringLiteral("LOCALITY")},
        {QStringLiteral("Postal Town:"), p + QStringLiteral("POSTAL_TOWN")},
        {QStringLiteral("County:"), p + QStringLiteral("COUNTY")},
        {QStringLiteral("Postcode:"), p + QStringLiteral("POSTAL_CODE")},
    };
}
