/*
 * Shows two tables: how many years each kind of record is kept, edited in spin boxes, and the
 * records whose retention date has passed. refresh reads availability, permission, stored years
 * and due records in one runCommand call, then sets every control from those results. saveRules
 * writes the spin box values and refreshes only on success. anonymise reads the due list again,
 * asks, posts pending edits, runs the anonymiser under a cancellable progress dialog, requeries
 * open datasets and refreshes. m_mayChange, set by refresh, gates saving and anonymising, and each
 * rules row is found by its index in RetentionRules::kinds().
 */
#include "app/TFrmPersonalData.h"

#include "data/Anonymiser.h"
#include "data/Clock.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/RetentionRules.h"
#include "data/TDMod.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of the rules table; their order must match the header labels set in the
// constructor.
enum RuleColumn { Kind, Years, From, Suggested, Source };

QString shownDate(const QDate &d)
{
    // The C locale keeps the month abbreviation the same whatever the system locale is.
    return QLocale::c().toString(d, QStringLiteral("dd MMM yyyy"));
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Clears only the editable flag, so the text cells stay selectable but read-only; in the rules
    // table the spin boxes are the only editable cells.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TFrmPersonalData::TFrmPersonalData(TDMod &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmPersonalData"));
    setWindowTitle(QStringLiteral("Personal Data"));
    auto *layout = new QVBoxLayout(this);

    auto *rulesBox = new QGroupBox(QStringLiteral("How long records are kept"), this);
    auto *rl = new QVBoxLayout(rulesBox);
    // One row per retention kind, in the order kinds() returns them, and five columns matching
    // RuleColumn.
    m_rules = new QTableWidget(int(RetentionRules::kinds().size()), 5, rulesBox);
    m_rules->setObjectName(QStringLiteral("retentionRules"));
    m_rules->setHorizontalHeaderLabels({QStringLiteral("Records"), QStringLiteral("Keep for"),
                                        QStringLiteral("Counted from"), QStringLiteral("Suggested"),
                                        QStringLiteral("Source of the suggestion")});
    m_rules->verticalHeader()->hide();
    m_rules->setSelectionMode(QAbstractItemView::NoSelection);
    m_rules->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < RetentionRules::kinds().size(); ++row) {
        const RetentionRules::Kind &k = RetentionRules::kinds().at(row);
        m_rules->setItem(row, Kind, cell(k.caption));
        auto *years = new QSpinBox(m_rules);
        // The box carries the kind's key as its object name, so it can be found by kind as well as
        // by row.
        years->setObjectName(k.kind);
        years->setRange(0, RetentionRules::kMaxYears);
        // The special text replaces the whole display at the minimum value, so 0 reads as "No
        // rule" rather than "0 years".
        years->setSpecialValueText(QStringLiteral("No rule"));
        years->setSuffix(QStringLiteral(" years"));
        // Switches between singular and plural on each change, e.g. 1 shows "1 year" and 2 shows
        // "2 years"; the box as context ends the connection with it.
        connect(years, &QSpinBox::valueChanged, years, [years](int v) {
            years->setSuffix(v == 1 ? QStringLiteral(" year") : QStringLiteral(" years"));
        });
        years->setAccessibleName(k.caption);
        m_rules->setCellWidget(row, Years, years);
        m_rules->setItem(row, From, cell(k.dateCaption));
        m_rules->setItem(row, Suggested,
                         cell(k.suggestedYears > 0 ? QStringLiteral("%1 years").arg(k.suggestedYears) : QString()));
        m_rules->setItem(row, Source, cell(k.source));
        // With word wrap off a long source is cut at the column edge; the tooltip shows it whole.
        m_rules->item(row, Source)->setToolTip(k.source);
    }
    m_rules->setColumnWidth(Kind, 150);
    m_rules->setColumnWidth(Years, 110);
    m_rules->setColumnWidth(From, 170);
    m_rules->setColumnWidth(Suggested, 80);
    m_rules->setWordWrap(false);
    // Rows are as tall as a default spin box plus 4 pixels, so the cell widgets fit without
    // clipping.
    m_rules->verticalHeader()->setDefaultSectionSize(QSpinBox().sizeHint().height() + 4);
    // Every kind in sight without a scroll bar or an empty strip below.
    int height = m_rules->horizontalHeader()->sizeHint().height() + 2 * m_rules->frameWidth();
    // E.g. a 25-pixel header, a 1-pixel frame and six rows of 30 give 25 + 2 + 180 = 207 pixels.
    for (int row = 0; row < m_rules->rowCount(); ++row)
        height += m_rules->rowHeight(row);
    m_rules->setFixedHeight(height);
    // The fixed height already fits every row, so a scroll bar would only take width.
    m_rules->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rl->addWidget(m_rules);
    m_notice = new QLabel(rulesBox);
    m_notice->setWordWrap(true);
    rl->addWidget(m_notice);
    layout->addWidget(rulesBox);

    auto *recordsBox = new QGroupBox(QStringLiteral("Records kept past their rule"), this);
    auto *dl = new QVBoxLayout(recordsBox);
    // Starts with no rows; refresh sets the row count from the due list.
    m_records = new QTableWidget(0, 4, recordsBox);
    m_records->setObjectName(QStringLiteral("pastRetention"));
    m_records->setHorizontalHeaderLabels({QStringLiteral("Records"), QStringLiteral("Record"), QStringLiteral("Date"),
                                          QStringLiteral("Kept until")});
    m_records->verticalHeader()->hide();
    m_records->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_records->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_records->horizontalHeader()->setStretchLastSection(true);
    // Stretch factor 1 here and for recordsBox below gives extra dialog height to the records
    // table.
    dl->addWidget(m_records, 1);
    m_count = new QLabel(recordsBox);
    m_count->setObjectName(QStringLiteral("pastRetentionCount"));
    dl->addWidget(m_count);
    layout->addWidget(recordsBox, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_save = buttons->addButton(QStringLiteral("&Save Rules"), QDialogButtonBox::ActionRole);
    m_save->setObjectName(QStringLiteral("SaveRules"));
    m_anonymise = buttons->addButton(QStringLiteral("&Anonymise"), QDialogButtonBox::ActionRole);
    m_anonymise->setObjectName(QStringLiteral("Anonymise"));
    // Stays off until refresh finds both permission and at least one due record.
    m_anonymise->setEnabled(false);
    m_anonymise->setToolTip(QStringLiteral("Replace the names and personal details of the records kept past their "
                                           "rule by [anonymised]; dates, categories and counts stay."));
    QPushButton *again = buttons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ActionRole);
    // The slots' return values are dropped here; they matter only to callers that call them
    // directly.
    connect(m_save, &QPushButton::clicked, this, [this] { saveRules(); });
    connect(m_anonymise, &QPushButton::clicked, this, [this] { anonymise(); });
    connect(again, &QPushButton::clicked, this, [this] { refresh(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1120, 620);
    // Runs last, because refresh uses m_save, m_anonymise, m_notice and m_count, which all exist
    // only by now.
    refresh();
}

// Sets each spin box from the map by kind key; a kind missing from the map gets QMap's default 0
// and so shows "No rule". Each box is enabled only when the user may change rules.
void TFrmPersonalData::showRules(const QMap<QString, int> &years)
{
    for (int row = 0; row < RetentionRules::kinds().size(); ++row) {
        auto *box = qobject_cast<QSpinBox *>(m_rules->cellWidget(row, Years));
        box->setValue(years.value(RetentionRules::kinds().at(row).kind));
        box->setEnabled(m_mayChange);
    }
}

bool TFrmPersonalData::refresh()
{
    // Start empty, so a failed command or a database without rules shows zeros and no due records.
    bool available = false;
    QMap<QString, int> years;
    QVector<RetentionRules::Due> due;
    // Cleared first, so a failed read leaves an empty table rather than stale rows.
    m_records->setRowCount(0);
    const bool ran = runCommand([&] {
        available = RetentionRules::available(m_dm.pFIBDatabase);
        // Without the rules table nothing else is read; m_mayChange and the lists keep their
        // values from before the call.
        if (!available) return;
        m_mayChange = RetentionRules::mayChange(m_dm.pFIBDatabase);
        years = RetentionRules::read(m_dm.pFIBDatabase);
        due = RetentionRules::due(m_dm.pFIBDatabase, Clock::today());
    });
    // If availability was not established, because the database lacks rules or the command failed
    // first, editing is switched off.
    if (!available) m_mayChange = false;
    // The controls and buttons are updated before the early returns, so they match what was read
    // even on failure.
    showRules(years);
    m_save->setEnabled(m_mayChange);
    m_anonymise->setEnabled(m_mayChange && !due.isEmpty());
    // On a failed command the notice and count texts are left as they were.
    if (!ran) return false;
    if (!available) {
        m_notice->setText(QStringLiteral("This database has no retention rules yet: upgrade it with crvadmin upgrade."));
        m_count->clear();
        return false;
    }
    m_notice->setText(m_mayChange ? QStringLiteral("A kind with no rule is kept for ever. The suggested periods are "
                                                   "the least the law asks; keep longer where you need to.")
                                  : QStringLiteral("Only a SUPERVISOR can change the rules."));
    // Maps kind keys to captions; a due record of an unknown kind gets an empty caption.
    QHash<QString, QString> captions;
    for (const RetentionRules::Kind &k : RetentionRules::kinds())
        captions.insert(k.kind, k.caption);
    m_records->setRowCount(int(due.size()));
    for (int row = 0; row < due.size(); ++row) {
        const RetentionRules::Due &d = due.at(row);
        m_records->setItem(row, 0, cell(captions.value(d.kind)));
        // simplified() collapses line breaks and runs of spaces, so a multi-line record fits one
        // row.
        m_records->setItem(row, 1, cell(d.record.simplified()));
        m_records->setItem(row, 2, cell(shownDate(d.date)));
        m_records->setItem(row, 3, cell(shownDate(d.retainedUntil)));
    }
    m_records->resizeColumnsToContents();
    // Zero due records reads "0 records kept past their rule."
    m_count->setText(due.size() == 1 ? QStringLiteral("1 record kept past its rule.")
                                     : QStringLiteral("%1 records kept past their rule.").arg(due.size()));
    return true;
}

bool TFrmPersonalData::saveRules()
{
    // Without permission nothing is written and false is returned.
    if (!m_mayChange) return false;
    QMap<QString, int> years;
    for (int row = 0; row < RetentionRules::kinds().size(); ++row)
        years.insert(RetentionRules::kinds().at(row).kind,
                     qobject_cast<QSpinBox *>(m_rules->cellWidget(row, Years))->value());
    // Every kind is written together, including those at 0 ("No rule").
    const bool saved = runCommand([&] { RetentionRules::write(m_dm.pFIBDatabase, years); });
    // What was typed stays on screen when the save failed.
    if (saved) refresh();
    return saved;
}

int TFrmPersonalData::anonymise()
{
    // Without permission nothing is read and 0 is returned.
    if (!m_mayChange) return 0;
    QVector<RetentionRules::Due> due;
    // The due list is read again with today's date rather than taken from the table, so the count
    // asked about is current; a failed read returns 0.
    if (!runCommand([&] { due = RetentionRules::due(m_dm.pFIBDatabase, Clock::today()); })) return 0;
    if (due.isEmpty()) {
        // The table may still list records that are no longer due, so it is refreshed before
        // returning.
        refresh();
        return 0;
    }
    // E.g. three due records give "3 records", which both the question and the progress label use.
    const QString count = due.size() == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(due.size());
    if (!Messages::confirm(QStringLiteral("Anonymise %1 kept past their rule?\n\nNames, addresses and other personal "
                                          "details become [anonymised], files kept with the records are removed, and "
                                          "the audit trail's rows of them are redacted. Dates, categories and counts "
                                          "stay. This cannot be undone.")
                               .arg(count)))
        return 0;
    // Edits in other windows are saved first: a record they hold may be among those changed.
    if (!m_dm.postPendingEdits()) return 0;

    // The bar runs from 0 to the number of due records, one step per record.
    QProgressDialog progress(QStringLiteral("Anonymising %1\u2026").arg(count), QStringLiteral("Cancel"), 0,
                             int(due.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the run lasts longer than half a second.
    progress.setMinimumDuration(500);
    QMap<QString, int> done;
    // If the command fails, done stays empty and the total below is 0.
    runCommand([&] {
        // The callback gets the index of the record reached; it returns false once Cancel was
        // pressed, which lets the run stop between records.
        done = Anonymiser::anonymiseAll(m_dm.pFIBDatabase, due, [&](int i, int) {
            // Setting the value of a modal progress dialog also handles the events waiting.
            progress.setValue(i);
            return !progress.wasCanceled();
        });
    });
    // Hides the progress dialog before the datasets are requeried.
    progress.reset();
    // Adds up the counts in the map anonymiseAll returned.
    int total = 0;
    for (const int n : std::as_const(done))
        total += n;
    // The windows showing these records read them again, with their new names.
    runCommand([&] {
        // Only open datasets without a master that are not being edited are read again; the others
        // are left as they are.
        for (Dataset *d : m_dm.datasets())
            if (d->isOpen() && !d->master() && !d->isEditing()) d->requery();
    });
    // Shows what is still due and sets the buttons to match.
    refresh();
    return total;
}
