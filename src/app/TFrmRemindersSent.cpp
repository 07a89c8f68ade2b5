/*
 * Lists every row of REMINDER_SENT, newest first, in a read-only table, and shows the selected
 * row's ITEMS text in a fixed-width pane below. refresh reads everything in one read-only
 * transaction, first checking the system table RDB$RELATIONS so a database without the table gets
 * a message instead of an error. It keeps each row's item text in m_texts at the row's index, and
 * showItems looks it up for the current row.
 */
#include "app/TFrmRemindersSent.h"

#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Headers in the order of the cells built in refresh; the table's column count is taken from this
// array.
const char *const kColumns[] = {"No.", "Sent On", "Recipient", "Name", "Kind", "Status", "Items", "Server's Answer"};
}

TFrmRemindersSent::TFrmRemindersSent(TDMod &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFrmRemindersSent"));
    setWindowTitle(QStringLiteral("Reminders Sent"));
    auto *layout = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Vertical, this);
    m_table = new QTableWidget(0, int(std::size(kColumns)), split);
    m_table->setObjectName(QStringLiteral("remindersSent"));
    QStringList headers;
    for (const char *c : kColumns)
        headers << QLatin1String(c);
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_items = new QPlainTextEdit(split);
    m_items->setObjectName(QStringLiteral("sentItems"));
    m_items->setReadOnly(true);
    m_items->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The splitter shares height 3:2 between the table and the item text.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *again = buttons->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ActionRole);
    connect(again, &QPushButton::clicked, this, [this] { refresh(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Any change of current cell shows that row's items.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] { showItems(); });
    resize(900, 560);
    refresh();
}

bool TFrmRemindersSent::refresh()
{
    // Both are cleared together, so row indexes and m_texts indexes stay aligned.
    m_table->setRowCount(0);
    m_texts.clear();
    bool found = false;
    const bool ran = runCommand([this, &found] {
        fb::Transaction tx(m_dm.pFIBDatabase, fb::TransactionOptions{.readOnly = true});
        {
            fb::Statement st(tx,
                             QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'REMINDER_SENT'"));
            st.open();
            // found is true when the table name query returns a row.
            found = st.fetch();
            st.close();
        }
        if (!found) {
            m_items->setPlainText(QStringLiteral("This database has no record of reminders yet: upgrade it with "
                                                 "crvadmin upgrade."));
            return;
        }
        {
            fb::Statement st(
                tx, QStringLiteral("SELECT SENT_NBR, CREATED_ON, RECIPIENT, RECIPIENT_NAME, MAIL_KIND, STATUS, "
                                   "ITEM_COUNT, SERVER_REPLY, ITEMS FROM REMINDER_SENT ORDER BY SENT_NBR DESC"));
            st.open();
            const QLocale c = QLocale::c();
            // Each fetched row is appended to the table and its ITEMS text to m_texts in the same
            // order, so row n's text is m_texts[n].
            while (st.fetch()) {
                const int row = m_table->rowCount();
                m_table->insertRow(row);
                const QStringList cells{
                    st.value(0).toString(), c.toString(st.value(1).toDateTime(), QStringLiteral("dd MMM yyyy hh:mm")),
                    st.value(2).toString(), st.value(3).toString(),
                    st.value(4).toString(), st.value(5).toString(),
                    st.value(6).toString(), st.value(7).toString()};
                for (int col = 0; col < cells.size(); ++col)
                    m_table->setItem(row, col, new QTableWidgetItem(cells.at(col)));
                m_texts << st.value(8).toString();
            }
            st.close();
        }
        tx.commit();
        m_table->resizeColumnsToContents();
        // Selecting the newest row shows its items through the signal; the explicit call clears
        // the pane when there are no rows.
        if (m_table->rowCount() > 0) m_table->setCurrentCell(0, 0);
        showItems();
    });
    // True only when the command ran and the table exists.
    return ran && found;
}

void TFrmRemindersSent::showItems()
{
    const int row = m_table->currentRow();
    // With no current row (-1), or an index past m_texts, the pane is emptied.
    m_items->setPlainText(row >= 0 && row < m_texts.size() ? m_texts.at(row) : QString());
}
