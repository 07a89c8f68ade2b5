/*
 * Builds the block of equipment fields at the head of an item editor. It is a zero-margin grid
 * whose first row is the equipment drop-down with its create button, followed by two captioned
 * rows of lookup texts bound to the record. addChoice appends further drop-down rows below them.
 * It packs each box and its button into one horizontal line and links them into the Tab chain
 * after the previous row's button.
 */
#include "ui/editors/eqpt/EquipmentItemBox.h"

#include "data/DatasetId.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/EditorHelpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

EquipmentItemBox::EquipmentItemBox(QWidget *parent, Dataset *record, QToolButton *createEquipment,
                                   const FormTable::Resolver &resolve)
    : m_widget(new QWidget(parent)), m_grid(new QGridLayout(m_widget)), m_record(record), m_resolve(resolve)
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    createEquipment->setObjectName(QStringLiteral("CreateEquipment"));
    // The equipment row goes through addChoice while m_last is still null, so it starts the Tab
    // chain.
    m_equipment =
        addChoice({"Equipment Id:", "EQUIPMENT_ID", ControlKind::Lookup, {}, ds::Eqpt}, createEquipment);

    // Two rows of the item's details, several boxes to a row, as wide as their texts need.
    const struct
    {
        const char *caption;
        QList<QPair<const char *, int>> fields; // lookup field, stretch
    } rows[] = {
        {"Serial No.", {{"LkupEqptSerial", 2}, {"LkupEqptDescription", 3}}},
        {"Location:", {{"LkupEqptSubLoc", 2}, {"LkupEqptLoc", 2}, {"LkupEqptDep", 2}}},
    };
    QMap<QString, DBText *> lookups;
    // Counting starts after the equipment row, so the caption rows come below it.
    int r = m_grid->rowCount();
    for (const auto &row : rows) {
        auto *label = new QLabel(QLatin1String(row.caption), m_widget);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(label, r, 0);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        for (const auto &[field, stretch] : row.fields) {
            auto *t = new DBText(m_widget);
            t->setObjectName(QLatin1String(field));
            t->bind(record, QLatin1String(field));
            // Stretch values share the row's width by ratio. For example, serial 2 and description
            // 3 split the width 2:3.
            line->addWidget(t, stretch);
            lookups.insert(QLatin1String(field), t);
        }
        label->setBuddy(line->itemAt(0)->widget());
        m_grid->addLayout(line, r, 1);
        ++r;
    }
    m_grid->setColumnStretch(1, 1);
    // lookup() gives a null pointer for any field not named in rows, since QMap::value returns a
    // default-constructed value.
    m_lookups = lookups;
}

DBComboBox *EquipmentItemBox::addChoice(const FormField &row, QToolButton *button)
{
    // The single row is laid out by FormTable and taken as the grid's last row. Its box is then
    // pulled out of its cell and re-added inside a line, so the button sits right beside it.
    Form f = FormTable::build(m_grid, m_record, {row}, m_resolve);
    auto *box = f.control<DBComboBox>(row.column);
    const int r = m_grid->rowCount() - 1;
    m_grid->removeWidget(box);
    box->setMinimumWidth(200);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(box);
    line->addWidget(button);
    // The trailing stretch keeps the box and button at the left instead of spreading them across
    // the cell.
    line->addStretch(1);
    m_grid->addLayout(line, r, 1);
    // Buttons may be made before their boxes: Tab still goes from each box to its button, row by row.
    if (m_last) QWidget::setTabOrder(m_last, box);
    QWidget::setTabOrder(box, button);
    m_last = button;
    return box;
}
