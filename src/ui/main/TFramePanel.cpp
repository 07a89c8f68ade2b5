#include "ui/main/TFramePanel.h"
#include "ui/widgets/PanelTitle.h"
#include "data/ErrorHandler.h"
#include "data/TDMod.h"
#include "ui/widgets/DatasetGrid.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

TFramePanel::TFramePanel(const PanelDef &def, TDMod &dm, QWidget *parent)
    : QWidget(parent), m_def(def), m_dm(dm), m_ds(dm.dataset(def.dataset))
{
    setObjectName(def.className);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = panelTitleBar(def.title, this);
    layout->addWidget(m_title);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setHandleWidth(7);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter, 1);

    auto *upper = new QWidget(m_splitter);
    auto *ul = new QVBoxLayout(upper);
    ul->setContentsMargins(0, 0, 0, 0);
    if (!def.filters.isEmpty()) {
        auto *box = new QGroupBox(QStringLiteral("Filter by"), upper);
        box->setObjectName(QStringLiteral("RadioGroupFilter"));
        auto *row = new QHBoxLayout(box);
        m_filters = new QButtonGroup(this);
        for (int i = 0; i < def.filters.size(); ++i) {
            auto *rb = new QRadioButton(def.filters.at(i).caption, box);
            m_filters->addButton(rb, i);
            row->addWidget(rb);
        }
        row->addStretch();
        m_filters->button(0)->setChecked(true);
        connect(m_filters, &QButtonGroup::idClicked, this, &TFramePanel::applyFilter);
        ul->addWidget(box);
    }
    if (def.hasGrid) {
        m_grid = new DatasetGrid(upper);
        m_grid->setObjectName(QStringLiteral("Grid"));
        m_grid->setColumns(def.columns);
        m_grid->setDataset(m_ds);
        m_grid->datasetModel()->setOverdueField(def.overdueField);
        connect(m_grid, &DatasetGrid::recordActivated, this, &TFramePanel::editRequested);
        ul->addWidget(m_grid, 1);
    }
    if (def.hasGrid || !def.filters.isEmpty())
        m_splitter->addWidget(upper);
    else
        delete upper;

    if (!def.secondDataset.isEmpty()) {
        m_second = new DatasetGrid(m_splitter);
        m_second->setObjectName(QStringLiteral("GridSecond"));
        m_second->setColumns(def.secondColumns);
        m_second->setDataset(dm.dataset(def.secondDataset));
        connect(m_second, &DatasetGrid::recordActivated, this, &TFramePanel::editRequested);
        m_splitter->addWidget(m_second);
    }
    if (!def.details.isEmpty())
        m_splitter->addWidget(buildDetails());
    if (m_splitter->count() == 2)
        m_splitter->setSizes({def.hasGrid ? 300 : 0, 200});

    if (m_ds) {
        connect(m_ds, &Dataset::currentChanged, this, &TFramePanel::refreshDetails);
        connect(m_ds, &Dataset::rowChanged, this, &TFramePanel::refreshDetails);
        connect(m_ds, &Dataset::rowsReset, this, &TFramePanel::refreshDetails);
        connect(m_ds, &Dataset::stateChanged, this, &TFramePanel::refreshDetails);
    }
    refreshDetails();
}

QWidget *TFramePanel::buildDetails()
{
    auto *scroll = new QScrollArea(m_splitter);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *host = new QWidget(scroll);
    auto *grid = new QHBoxLayout(host);
    const QColor grey = palette().color(QPalette::Window).darker(104);
    for (const DetailGroup &g : m_def.details) {
        auto *box = new QGroupBox(g.title, host);
        auto *form = new QFormLayout(box);
        for (const DetailBox &b : g.boxes) {
            QWidget *w = nullptr;
            if (b.memo) {
                auto *memo = new QPlainTextEdit(box);
                memo->setReadOnly(true);
                memo->setMinimumHeight(60);
                w = memo;
            } else {
                auto *edit = new QLineEdit(box);
                edit->setReadOnly(true);
                w = edit;
            }
            w->setObjectName(b.field);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, grey);
            w->setPalette(p);
            m_boxes.insert(b.field, w);
            if (b.label.isEmpty())
                form->addRow(w);
            else
                form->addRow(b.label, w);
        }
        grid->addWidget(box, 1);
    }
    scroll->setWidget(host);
    return scroll;
}

QString TFramePanel::detailText(const QString &field) const
{
    QWidget *w = m_boxes.value(field);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return QString();
}

void TFramePanel::refreshDetails()
{
    if (m_boxes.isEmpty())
        return;
    const bool has = m_ds && m_ds->isOpen() && m_ds->currentRow() >= 0;
    // Runs inside the dataset's signals: a failure is shown after it, once for all the boxes.
    HeldErrors held;
    for (auto it = m_boxes.constBegin(); it != m_boxes.constEnd(); ++it) {
        QString text;
        if (has) {
            const int f = m_ds->fieldIndex(it.key());
            if (f >= 0)
                runCommand([&] { text = m_ds->displayText(m_ds->currentRow(), f); });
        }
        if (auto *e = qobject_cast<QLineEdit *>(it.value())) {
            e->setText(text);
            e->setCursorPosition(0);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(it.value())) {
            if (m->toPlainText() != text)
                m->setPlainText(text);
        }
    }
}

void TFramePanel::setAlternateRowShading(bool on)
{
    if (m_grid)
        m_grid->setAlternatingRowColors(on);
    if (m_second)
        m_second->setAlternatingRowColors(on);
}

void TFramePanel::applyFilter(int item)
{
    if (!m_ds || item < 0 || item >= m_def.filters.size())
        return;
    Dataset *ds = m_ds;
    const QString expression = m_def.filters.at(item).expression;
    runCommand([&] {
        ds->setFiltered(false);
        if (expression.isEmpty())
            return;
        ds->setFilter(expression);
        ds->setFiltered(true);
    });
}
