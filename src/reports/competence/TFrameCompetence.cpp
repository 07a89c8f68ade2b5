/*
 * Builds the competence workspace: two filter boxes, four coloured count tiles, a summary line,
 * the matrix grid with a rotated header, and a legend. refresh drives the workspace. It refills
 * the boxes from the database, reads the matrix for the chosen filter and today's date, and hands
 * the matrix to the model. It then updates the tiles and summary and restores the previous current
 * cell by person and skill name. m_filling stops the boxes' change signals from calling refresh
 * again while fillChoices rebuilds them. Activating a cell opens the person editor.
 */
#include "reports/competence/TFrameCompetence.h"

#include "data/Clock.h"
#include "data/CsvWriter.h"
#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/Messages.h"
#include "data/OutputFile.h"
#include "data/TDMod.h"
#include "data/Workspaces.h"
#include "reports/CompetenceLook.h"
#include "reports/competence/CompetenceModel.h"
#include "reports/competence/RotatedHeader.h"
#include "ui/widgets/PanelTitle.h"
#include "ui/widgets/WindowTable.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace reports;

TFrameCompetence::TFrameCompetence(TDMod &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFrameCompetence"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(panelTitleBar(QStringLiteral("Competence"), this));

    auto *choice = new QHBoxLayout;
    choice->setContentsMargins(8, 0, 8, 0);
    DepartmentBox = new QComboBox(this);
    DepartmentBox->setObjectName(QStringLiteral("DepartmentBox"));
    DepartmentBox->setMinimumContentsLength(20);
    AppointmentBox = new QComboBox(this);
    AppointmentBox->setObjectName(QStringLiteral("AppointmentBox"));
    AppointmentBox->setMinimumContentsLength(24);
    // Making the box the label's buddy gives the & mnemonic in the caption a target to focus.
    auto add = [&](const QString &caption, QWidget *box) {
        auto *l = new QLabel(caption, this);
        l->setBuddy(box);
        choice->addWidget(l);
        choice->addWidget(box);
        choice->addSpacing(12);
    };
    add(QStringLiteral("&Department:"), DepartmentBox);
    add(QStringLiteral("A&ppointment:"), AppointmentBox);
    choice->addStretch();
    layout->addLayout(choice);

    auto *counts = new QHBoxLayout;
    counts->setContentsMargins(8, 0, 8, 0);
    const QStringList captions{QStringLiteral("Fully qualified"), QStringLiteral("Expiring"), QStringLiteral("Expired"),
                               QStringLiteral("Missing")};
    // captions, looks and the values array in refresh all match Counts by position. Their order
    // and length of four must stay the same in every place.
    const CompetenceRule::State looks[] = {CompetenceRule::State::Valid, CompetenceRule::State::Expiring,
                                           CompetenceRule::State::Expired, CompetenceRule::State::Missing};
    for (size_t i = 0; i < Counts.size(); ++i) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setAutoFillBackground(true);
        QPalette pal = frame->palette();
        pal.setColor(QPalette::Window, CompetenceLook::colour(looks[i]));
        pal.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(pal);
        auto *v = new QVBoxLayout(frame);
        v->setContentsMargins(6, 3, 6, 3);
        v->setSpacing(0);
        auto *caption = new QLabel(CompetenceRule::symbol(looks[i]) + QLatin1Char(' ') + captions.at(int(i)), frame);
        Counts[i] = new QLabel(frame);
        QFont f = Counts[i]->font();
        f.setPixelSize(16);
        f.setBold(true);
        Counts[i]->setFont(f);
        v->addWidget(caption);
        v->addWidget(Counts[i]);
        counts->addWidget(frame, 1);
    }
    layout->addLayout(counts);
    Summary = new QLabel(this);
    Summary->setContentsMargins(8, 0, 8, 0);
    Summary->setWordWrap(true);
    layout->addWidget(Summary);

    Model = new CompetenceModel(this);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("CompetenceGrid"));
    Grid->setHorizontalHeader(new RotatedHeader(Grid));
    Grid->setModel(Model);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setTabKeyNavigation(false);
    // The current cell is shaded over its state's colour, not painted out.
    QPalette gp = Grid->palette();
    gp.setColor(QPalette::Highlight, QColor(0, 70, 160, 80));
    gp.setColor(QPalette::HighlightedText, Qt::black);
    Grid->setPalette(gp);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 6 pixels, and Fixed mode stops rows from being
    // resized.
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->setToolTip(QString());
    Grid->setAccessibleName(QStringLiteral("Competence matrix"));
    layout->addWidget(Grid, 1);
    // On screen a required cell's mark is bold; paper frames it.
    auto *legend = new QLabel(
        CompetenceLook::legend().replace(QStringLiteral("framed: required"), QStringLiteral("bold: required")) +
            QStringLiteral("    Enter opens the person's skills."),
        this);
    legend->setContentsMargins(8, 0, 8, 6);
    layout->addWidget(legend);

    setTabOrder(DepartmentBox, AppointmentBox);
    setTabOrder(AppointmentBox, Grid);

    // Enter arrives as activated, as does a double click.
    connect(Grid, &QAbstractItemView::activated, this, [this](const QModelIndex &i) {
        if (i.isValid()) openPerson(i.row());
    });
    for (QComboBox *box : {DepartmentBox, AppointmentBox}) {
        // A change in either box reads the matrix again, except while fillChoices is refilling the
        // boxes.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling) refresh();
        });
    }
}

CompetenceMatrix::Filter TFrameCompetence::filter() const
{
    // The first entry of each box is "(All)".
    return {DepartmentBox->currentIndex() > 0 ? DepartmentBox->currentText() : QString(),
            AppointmentBox->currentIndex() > 0 ? AppointmentBox->currentText() : QString()};
}

const CompetenceMatrix &TFrameCompetence::matrix() const
{
    return Model->matrix();
}

void TFrameCompetence::fillChoices()
{
    QStringList departments, appointments;
    // Both lists are read inside one runCommand. If it fails, neither box is touched.
    if (!runCommand([&] {
            departments = CompetenceMatrix::departments(m_dm.pFIBDatabase);
            appointments = CompetenceMatrix::appointments(m_dm.pFIBDatabase);
        }))
        return;
    m_filling = true;
    // Each box keeps its chosen name across the refill when that name is still listed. A vanished
    // name, or "(All)", falls back to index 0. For example, a kept department that is no longer
    // read gives -1 from findText, which is clamped to 0.
    for (auto [box, names] : {std::pair{DepartmentBox, departments}, std::pair{AppointmentBox, appointments}}) {
        const QString kept = box->currentIndex() > 0 ? box->currentText() : QString();
        box->clear();
        box->addItem(QStringLiteral("(All)"));
        box->addItems(names);
        const int at = kept.isEmpty() ? 0 : box->findText(kept);
        box->setCurrentIndex(std::max(at, 0));
    }
    m_filling = false;
}

void TFrameCompetence::refresh()
{
    // Without a connection nothing is read, and the grid keeps what it shows.
    if (!m_dm.isConnected()) return;
    // The current cell is remembered by person and skill name, not by position, because the new
    // matrix may hold different rows and columns.
    const QModelIndex was = Grid->currentIndex();
    const QString person = was.isValid() ? matrix().people.at(was.row()).fullName : QString();
    const QString skill = was.isValid() ? matrix().skills.at(was.column()) : QString();
    // fillChoices runs first so that filter() below reads the refreshed boxes.
    fillChoices();
    CompetenceMatrix m;
    if (!runCommand([&] { m = CompetenceMatrix::read(m_dm.pFIBDatabase, filter(), Clock::today()); })) return;
    Model->setMatrix(std::move(m));
    // The header's height depends on the longest skill name, so its geometry is requested again
    // once the skills have changed.
    Grid->horizontalHeader()->updateGeometry();

    const CompetenceMatrix::Counts n = matrix().counts();
    const int values[] = {n.fullyQualified, n.expiring, n.expired, n.missing};
    for (size_t i = 0; i < Counts.size(); ++i)
        Counts[i]->setText(QString::number(values[i]));
    Summary->setText(CompetenceLook::countsText(n) +
                     QStringLiteral(". Expiring: re-qualification within %1 days.").arg(matrix().reminderDays));

    // A skill that is no longer listed gives -1 from indexOf. Like a negative row, it falls back
    // to 0, so the first cell becomes current.
    const int row = matrix().personIndex(person);
    const int column = int(matrix().skills.indexOf(skill));
    if (Model->rowCount() > 0 && Model->columnCount() > 0)
        Grid->setCurrentIndex(Model->index(std::max(row, 0), std::max(column, 0)));
    emit filterChanged(matrix().filter);
}

void TFrameCompetence::openPerson(int row)
{
    if (row < 0 || row >= matrix().people.size()) return;
    const QString person = matrix().people.at(row).fullName;
    const WindowTable::WindowDecl *editor = WindowTable::byKind(WindowTable::Person);
    if (!editor) return;
    bool opened = false;
    runCommand([&] {
        // The personnel workspace's datasets are opened first, so that the editor's dataset can be
        // positioned on the person before the window opens.
        m_dm.OpenWorkspaceDataSets(Workspace::Personnel);
        Dataset *ds = m_dm.dataset(editor->dataset);
        if (!ds || !ds->isOpen()) return;
        // The person is found by full name. When no such record is in the dataset, a message is
        // shown and no editor opens.
        if (!ds->locate(QStringLiteral("FULL_NAME"), person)) {
            Messages::information(kRecordHiddenMessage);
            return;
        }
        WindowTable::open(editor->windowClass, m_dm, window(), {{QStringLiteral("tab"), QStringLiteral("skills")}});
        opened = true;
    });
    // The matrix is read again only when the editor was actually opened.
    if (opened) refresh();
    Grid->setFocus();
}

bool TFrameCompetence::exportList()
{
    Messages::FilePrompt prompt;
    prompt.save = true;
    prompt.title = QStringLiteral("Export List");
    prompt.filter = QStringLiteral("CSV Files|*.csv");
    prompt.suggestedName = QStringLiteral("Competence.csv");
    prompt.defaultSuffix = QStringLiteral("csv");
    const QString path = Messages::askFileName(prompt);
    if (path.isEmpty()) return false;
    // The export takes the model's current matrix, so it holds the heading line plus one line per
    // row read for the active filter.
    QString text = CsvWriter::line(CompetenceMatrix::csvHeading());
    for (const QStringList &row : matrix().csvRows())
        text += CsvWriter::line(row);
    const Result<> saved = OutputFile::save(path, QByteArray(CsvWriter::kByteOrderMark) + text.toUtf8());
    if (saved) return true;
    // On failure, the message shows the path in the platform's native form together with the error
    // text.
    Messages::error(
        QStringLiteral("The list could not be written to %1: %2").arg(QDir::toNativeSeparators(path), saved.error()));
    return false;
}
