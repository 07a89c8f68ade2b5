/*
 * Builds the home page: a title bar, an overview link row, then two equal group boxes made by one
 * lambda, holding the outstanding-item links and the wizard links. The four static tables are
 * parallel by index: prefix i goes with workspace code i, and caption i goes with command i.
 * Clicking a picture or its text only emits switchRequested or wizardRequested, leaving the action
 * to whoever listens. setCounts rewrites the outstanding captions.
 */
#include "ui/main/TFrameHome.h"
#include "ui/main/WorkspaceDefs.h"
#include "ui/widgets/PanelTitle.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>
#include <QVBoxLayout>

// This order must match kOutstandingCodes and the order of the counts handed to setCounts.
const char *const TFrameHome::kOutstandingPrefixes[kOutstandingCount] = {
    "Actions (", "Risk Assessments (", "DSE Assessments (", "Equipments (", "Personnel Skills and Qualifications (",
    "RIDDOR Reports ("};
const Workspace::Code TFrameHome::kOutstandingCodes[kOutstandingCount] = {Workspace::OutActions, Workspace::OutRA,
                                                                          Workspace::OutDSE,     Workspace::OutEqpt,
                                                                          Workspace::OutSkills,  Workspace::OutRIDDOR};
const char *const TFrameHome::kWizardCaptions[kWizardCount] = {"Risk Assessment", "DSE Assessment", "Accident Report",
                                                    "First Aid Report", "Import/Export Risk Assessments"};
// Sent as they stand as wizardRequested's command, and used by WorkspaceDefs::wizardPicture to
// choose each icon.
const char *const TFrameHome::kWizardCommands[kWizardCount] = {"ActionWizRA", "ActionWizDSE", "ActionWizAcc", "ActionWizFA",
                                                    "ActionWizIE"};

LinkLabel::LinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    // The size is fixed in pixels, so the links keep it whatever the point size of the inherited
    // font.
    f.setPixelSize(13);
    setFont(f);
    // Starts in the unhovered look: blue and not underlined.
    setHighlighted(false);
}

void LinkLabel::setHighlighted(bool on)
{
    QPalette p = palette();
    // Red and underlined while hovered, blue otherwise. The palette and font are copied first, so
    // their other settings stay.
    p.setColor(QPalette::WindowText, on ? QColor(204, 0, 0) : QColor(0, 0, 255));
    setPalette(p);
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setHighlighted(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setHighlighted(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Fires only when the left button is released inside the label, so dragging off before
    // releasing cancels the click. The base handler runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

TFrameHome::TFrameHome(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrameHome"));
    // Paints the page white behind the links.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelTitleBar(QStringLiteral("Home"), this));

    auto *overviewRow = new QHBoxLayout;
    overviewRow->setContentsMargins(16, 16, 16, 0);
    auto *overviewPicture = new LinkLabel(QString(), this);
    overviewPicture->setPixmap(Icons::icon(WorkspaceDefs::picture(Workspace::Overview)).pixmap(24, 24));
    m_overview = new LinkLabel(QStringLiteral("Overview: accidents, risks, actions and what falls due"), this);
    m_overview->setObjectName(QStringLiteral("OverviewLink"));
    overviewRow->addWidget(overviewPicture);
    overviewRow->addWidget(m_overview, 1);
    // The icon and the text both lead to the overview.
    for (LinkLabel *l : {overviewPicture, m_overview})
        connect(l, &LinkLabel::clicked, this, [this] { emit switchRequested(Workspace::Overview); });
    layout->addLayout(overviewRow);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(row);
    layout->addStretch();

    // makeGroup fills links with count new text labels, so each array passed must hold count
    // entries. pictureOf maps an index to an icon, and onClick receives the index. i is captured
    // by value, so each row reports its own index.
    auto makeGroup = [this, row](const QString &caption, LinkLabel **links, const char *const *texts, int count,
                                 auto pictureOf, auto onClick) {
        auto *box = new QGroupBox(caption, this);
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < count; ++i) {
            auto *picture = new LinkLabel(QString(), box);
            picture->setPixmap(Icons::icon(pictureOf(i)).pixmap(24, 24));
            links[i] = new LinkLabel(QLatin1String(texts[i]), box);
            grid->addWidget(picture, i, 0);
            grid->addWidget(links[i], i, 1);
            connect(links[i], &LinkLabel::clicked, this, [onClick, i] { onClick(i); });
            connect(picture, &LinkLabel::clicked, this, [onClick, i] { onClick(i); });
        }
        grid->setColumnStretch(1, 1);
        // An empty stretching row under the last link keeps the links packed at the top of the
        // box.
        grid->setRowStretch(count, 1);
        row->addWidget(box, 1);
    };
    makeGroup(
        QStringLiteral("Outstanding Items"), m_outstanding, kOutstandingPrefixes, kOutstandingCount,
        [](int i) { return WorkspaceDefs::picture(kOutstandingCodes[i]); },
        [this](int i) { emit switchRequested(kOutstandingCodes[i]); });
    makeGroup(
        QStringLiteral("Wizards"), m_wizards, kWizardCaptions, kWizardCount,
        [](int i) { return WorkspaceDefs::wizardPicture(QLatin1String(kWizardCommands[i])); },
        [this](int i) { emit wizardRequested(QLatin1String(kWizardCommands[i])); });
    // An empty initializer zeroes every count, so the links read like "Actions (0)" until real
    // counts arrive.
    setCounts({});
}

// Each caption becomes prefix, count and ")", e.g. 4 gives "Actions (4)" and -1 gives "Actions
// (needs upgrade)". counts[i] goes to the link at the same index in kOutstandingPrefixes.
void TFrameHome::setCounts(const std::array<int, kOutstandingCount> &counts)
{
    // A negative count: the database lacks the list until it is upgraded.
    for (int i = 0; i < kOutstandingCount; ++i)
        m_outstanding[i]->setText(QLatin1String(kOutstandingPrefixes[i]) +
                                  (counts[i] < 0 ? QStringLiteral("needs upgrade") : QString::number(counts[i])) +
                                  QLatin1Char(')'));
}
