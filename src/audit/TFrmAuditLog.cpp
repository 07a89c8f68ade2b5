/*
 * Builds the audit log dialog: a row of filters over an AuditLogModel shown in a grid, with
 * buttons for a record's history, CSV export, preview and printing. Applying a filter turns the
 * widgets into an AuditLog::Filter, and the model selects it newest first. A record's history sets
 * the widgets to the selected row's table and key, and selects it oldest first. Export runs the
 * model's current filter and order through AuditLog::writeCsv. Preview and print read every
 * remaining row and hand them to the report runner. Database errors go through runCommand, and
 * actions end by refreshing the status line.
 */
#include "audit/TFrmAuditLog.h"

#include "audit/AttachmentAuditText.h"
#include "audit/AuditLogModel.h"
#include "data/Clock.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/ReportId.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "reports/MemoryPipeline.h"
#include "reports/PipelineId.h"
#include "reports/ReportFrame.h"
#include "reports/ReportRunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// Values of a one-column query, for the filter lists.
QStringList column(fb::Attachment &att, const QString &sql)
{
    // Each call opens and commits its own read-only transaction, apart from the model's. Values
    // are trimmed, which drops trailing padding such as that of fixed-width name columns.
    QStringList out;
    fb::TransactionOptions readOnly;
    readOnly.readOnly = true;
    fb::Transaction tx(att, readOnly);
    {
        fb::Statement st(tx, sql);
        st.open();
        while (st.fetch())
            out << st.value(0).toString().trimmed();
        st.close();
    }
    tx.commit();
    return out;
}

using namespace reports;

ReportDef auditReport()
{
    ReportDef def;
    def.name = rpt::AuditLog;
    def.title = QStringLiteral("Audit Log");
    def.mainPipeline = pipes::AuditLog;
    def.page.orientation = QPageLayout::Landscape;
    // Each column's left edge and width on the page. The entries line up one to one with the
    // fields listed below.
    const std::vector<ReportFrame::Column> columns{
        {"Changed on", {}, 0, 30},  {"User", {}, 31, 22},    {"Table", {}, 54, 30},      {"Record key", {}, 85, 35},
        {"Operation", {}, 121, 16}, {"Column", {}, 138, 36}, {"Old value", {}, 175, 48}, {"New value", {}, 224, 0}};
    ReportFrame::applyList(def, columns);
    // The field names follow the order of the columns above, which the loop pairs by index.
    const QStringList fields{"CHANGED_ON", "USER_NAME", "TABLE_NAME", "RECORD_KEY",
                             "OPERATION",  "COLUMN_NAME", "OLD_VALUE", "NEW_VALUE"};
    Band row(5);
    for (size_t i = 0; i < columns.size(); ++i)
        row.add(field(fields.at(int(i))).at(columns[i].left, 0.5, columns[i].width).growing());
    def.detail.push_back(Block::of(row));
    return def;
}

} // namespace

TFrmAuditLog::TFrmAuditLog(fb::Attachment &att, QWidget *parent)
    : QDialog(parent), m_att(att), m_model(new AuditLogModel(att, this))
{
    setObjectName(QStringLiteral("TFrmAuditLog"));
    setWindowTitle(QStringLiteral("Audit Log"));
    setModal(true);
    auto *outer = new QVBoxLayout(this);

    auto *filters = new QGridLayout;
    m_table = new QComboBox(this);
    m_table->setObjectName(QStringLiteral("Table"));
    // Editable combos let a table or user be typed as well as picked; filterShown upper-cases
    // whatever is there.
    m_table->setEditable(true);
    m_table->setMinimumWidth(220);
    m_user = new QComboBox(this);
    m_user->setObjectName(QStringLiteral("User"));
    m_user->setEditable(true);
    m_user->setMinimumWidth(160);
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("RecordKey"));
    m_key->setPlaceholderText(QStringLiteral("key columns joined by |"));
    m_fromOn = new QCheckBox(QStringLiteral("From:"), this);
    m_toOn = new QCheckBox(QStringLiteral("To:"), this);
    // The range defaults to the last month, but each end stays disabled, and out of the filter,
    // until its box is ticked.
    m_from = new QDateEdit(Clock::today().addMonths(-1), this);
    m_to = new QDateEdit(Clock::today(), this);
    for (QDateEdit *d : {m_from, m_to}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setEnabled(false);
    }
    connect(m_fromOn, &QCheckBox::toggled, m_from, &QWidget::setEnabled);
    connect(m_toOn, &QCheckBox::toggled, m_to, &QWidget::setEnabled);
    filters->addWidget(new QLabel(QStringLiteral("Table:"), this), 0, 0, Qt::AlignRight);
    filters->addWidget(m_table, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("User:"), this), 0, 2, Qt::AlignRight);
    filters->addWidget(m_user, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("Record key:"), this), 0, 4, Qt::AlignRight);
    filters->addWidget(m_key, 0, 5);
    filters->addWidget(m_fromOn, 1, 0, Qt::AlignRight);
    filters->addWidget(m_from, 1, 1);
    filters->addWidget(m_toOn, 1, 2, Qt::AlignRight);
    filters->addWidget(m_to, 1, 3);
    auto *apply = new QPushButton(QStringLiteral("&Apply Filter"), this);
    apply->setObjectName(QStringLiteral("Apply"));
    apply->setDefault(true);
    auto *clear = new QPushButton(QStringLiteral("C&lear"), this);
    auto *filterButtons = new QHBoxLayout;
    filterButtons->addWidget(apply);
    filterButtons->addWidget(clear);
    filterButtons->addStretch(1);
    filters->addLayout(filterButtons, 1, 4, 1, 2);
    filters->setColumnStretch(5, 1);
    outer->addLayout(filters);

    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("AuditGrid"));
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    // Initial widths of the first nine columns; the last section stretches to fill the grid.
    const int widths[] = {60, 140, 90, 100, 150, 130, 75, 180, 170};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_view->setColumnWidth(c, widths[c]);
    outer->addWidget(m_view, 1);

    m_status = new QLabel(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    m_history = new QPushButton(QStringLiteral("Record &History"), this);
    m_history->setObjectName(QStringLiteral("History"));
    auto *csv = new QPushButton(QStringLiteral("&Export CSV..."), this);
    auto *preview = new QPushButton(QStringLiteral("Pre&view"), this);
    auto *print = new QPushButton(QStringLiteral("&Print"), this);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    // Only Apply, the dialog's default button, takes Enter.
    for (QPushButton *b : {m_history, csv, preview, print, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(apply, &QPushButton::clicked, this, &TFrmAuditLog::applyFilter);
    connect(clear, &QPushButton::clicked, this, &TFrmAuditLog::clearFilter);
    connect(m_history, &QPushButton::clicked, this, &TFrmAuditLog::showRecordHistory);
    connect(m_view, &QTableView::doubleClicked, this, &TFrmAuditLog::showRecordHistory);
    connect(csv, &QPushButton::clicked, this, &TFrmAuditLog::exportCsv);
    connect(preview, &QPushButton::clicked, this, [this] { this->print(QStringLiteral("Screen")); });
    connect(print, &QPushButton::clicked, this, [this] { this->print(QStringLiteral("Printer")); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Each list starts with an empty entry, meaning no filter. The table list leaves out system
    // tables, views, tables starting with AUDIT_, and SCHEMA_INFO. A database error is reported by
    // runCommand, and the dialog still goes on to load the grid.
    runCommand([&] {
        m_table->addItem(QString());
        m_table->addItems(column(att, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE "
                                                     "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL AND "
                                                     "RDB$RELATION_NAME NOT STARTING WITH 'AUDIT_' AND RDB$RELATION_NAME <> 'SCHEMA_INFO' "
                                                     "ORDER BY 1")));
        m_user->addItem(QString());
        m_user->addItems(column(att, QStringLiteral("SELECT DISTINCT USER_NAME FROM AUDIT_LOG ORDER BY 1")));
    });
    // The first batch is read before the window is shown.
    applyFilter();
    QSize size(1280, 680);
    // A laptop's screen gets a window it can show whole, with room for the desktop's frame.
    if (parent && parent->screen())
        size = size.boundedTo(parent->screen()->availableGeometry().size() - QSize(16, 39));
    resize(size);
    // Centring comes after the resize, so rect() already has the final size.
    if (parent && parent->screen())
        move(parent->screen()->availableGeometry().center() - rect().center());
}

TFrmAuditLog::~TFrmAuditLog() = default;

AuditLog::Filter TFrmAuditLog::filterShown() const
{
    AuditLog::Filter f;
    // Table and user are upper-cased to match stored names; the record key is only trimmed and
    // keeps its case.
    f.table = m_table->currentText().trimmed().toUpper();
    f.user = m_user->currentText().trimmed().toUpper();
    f.key = m_key->text().trimmed();
    // An unticked date leaves that end of the range unset.
    if (m_fromOn->isChecked())
        f.from = m_from->date();
    if (m_toOn->isChecked())
        f.to = m_to->date();
    return f;
}

void TFrmAuditLog::applyFilter()
{
    // The status is refreshed even when the select failed, so it reports what the model holds.
    runCommand([&] { m_model->select(filterShown(), true); });
    refreshStatus();
}

void TFrmAuditLog::clearFilter()
{
    m_table->setCurrentText(QString());
    m_user->setCurrentText(QString());
    m_key->clear();
    m_fromOn->setChecked(false);
    m_toOn->setChecked(false);
    applyFilter();
}

void TFrmAuditLog::showRecordHistory()
{
    // The row is -1 when no cell is current.
    const int row = m_view->currentIndex().row();
    if (row < 0) {
        Messages::information(QStringLiteral("Select a change of the record whose history you want to see."));
        return;
    }
    // value() gives the stored text, not AttachmentAuditText's words, so an attachment row's
    // history filters on ATTACHMENT.
    const QString table = m_model->value(row, QStringLiteral("TABLE_NAME"));
    const QString key = m_model->value(row, QStringLiteral("RECORD_KEY"));
    // The widgets are set to match the history, so a later Apply shows the same record's changes
    // again, but newest first.
    m_table->setCurrentText(table);
    m_user->setCurrentText(QString());
    m_key->setText(key);
    m_fromOn->setChecked(false);
    m_toOn->setChecked(false);
    // Only table and key filter the history; any user or dates shown before are dropped.
    AuditLog::Filter f;
    f.table = table;
    f.key = key;
    runCommand([&] { m_model->select(f, false); });
    refreshStatus();
}

void TFrmAuditLog::exportCsv()
{
    Messages::FilePrompt prompt;
    prompt.save = true;
    prompt.title = QStringLiteral("Export Audit Log");
    prompt.filter = QStringLiteral("CSV Files|*.csv");
    prompt.suggestedName = QStringLiteral("audit-log.csv");
    prompt.defaultSuffix = QStringLiteral("csv");
    const QString path = Messages::askFileName(prompt);
    if (path.isEmpty())
        return;
    // A database error is reported by runCommand and leaves no result.
    std::optional<Result<int>> written;
    // The export uses the model's filter and order, which differ from the widgets if these were
    // edited without Apply.
    runCommand([&] { written = AuditLog::writeCsv(m_att, m_model->filter(), path, m_model->newestFirst()); });
    if (!written)
        return;
    // An unsuccessful result with an empty error shows no message.
    if (*written)
        Messages::information(QStringLiteral("%1 audit rows were written to %2.").arg(**written).arg(path));
    else if (!written->error().isEmpty())
        Messages::error(QStringLiteral("The audit log could not be written to %1: %2").arg(path, written->error()));
}

void TFrmAuditLog::print(const QString &device)
{
    runCommand([&] {
        // Every remaining row is read first, so the report covers the whole selection, not only
        // the rows scrolled into view.
        m_model->readAll();
        std::vector<MemoryRow> rows;
        rows.reserve(m_model->rowsRead().size());
        for (const QStringList &r : m_model->rowsRead()) {
            QVariantMap values;
            for (int c = 0; c < AuditLog::columns().size(); ++c)
                values.insert(AuditLog::columns().at(c), AttachmentAuditText::shown(r, c));
            rows.emplace_back(values);
        }
        MemoryPipeline main(std::move(rows));
        const QStringList org = column(m_att, QStringLiteral("SELECT FIRST 1 ORG_NAME FROM ORGANISATION"));
        // With no ORGANISATION row, org is empty and the name is an empty string.
        MemoryPipeline orgPipe({MemoryRow(QVariantMap{{QStringLiteral("ORG_NAME"), org.value(0)}})});
        ReportData data;
        data.main = &main;
        data.named.insert(ReportFrame::orgPipeline(), &orgPipe);
        ReportRunner::run(auditReport(), data, device == QLatin1String("Screen") ? ReportDevice::Screen : ReportDevice::Printer,
                          this);
    });
    // readAll has changed the row count and ended the cursor, so the status drops its "more as you
    // scroll" note.
    refreshStatus();
}

void TFrmAuditLog::refreshStatus()
{
    const int n = m_model->rowCount();
    // For example, 200 rows with more to come read "200 changes shown, more as you scroll"; once
    // the cursor is done it reads "200 changes".
    m_status->setText(m_model->canFetchMore({}) ? QStringLiteral("%1 changes shown, more as you scroll").arg(n)
                                               : QStringLiteral("%1 changes").arg(n));
    m_history->setEnabled(n > 0);
}
