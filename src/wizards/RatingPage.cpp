/*
 * Builds one hazard rating page. Choosing a likelihood or severity recomputes the read-only level
 * of risk through RecordRules::riskLevel, and the page also holds two memos and a residual risk
 * list. load fills the controls from a TRARating, and rating reads them back in the same field
 * order. Every edit, including each control that load sets, emits changed.
 */
#include "wizards/RatingPage.h"

#include "data/RecordRules.h"
#include "wizards/WizardLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// The entries of the likelihood list, in the order they are shown.
const QStringList &RatingPage::likelihoods()
{
    static const QStringList l{QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low")};
    return l;
}

const QStringList &RatingPage::severities()
{
    static const QStringList l{QStringLiteral("Minor"), QStringLiteral("Moderate"), QStringLiteral("Severe")};
    return l;
}

const QStringList &RatingPage::riskLevels()
{
    static const QStringList l{QStringLiteral("Trivial"), QStringLiteral("Tolerable"), QStringLiteral("Moderate"),
                               QStringLiteral("Substantial"), QStringLiteral("Intolerable")};
    return l;
}

// suffix names both the page and each of its controls, so one page of this type can appear for
// each area.
RatingPage::RatingPage(const QString &suffix, const QString &areaLabel, bool optional, QWidget *parent)
    : QWidget(parent), m_optional(optional)
{
    setObjectName(QStringLiteral("ts") + suffix);
    auto combo = [&](const QString &name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(name + suffix);
        // An optional list's first entry is empty, so index 0 stands for no value.
        if (optional)
            c->addItem(QString());
        c->addItems(items);
        c->setMinimumWidth(130);
        return c;
    };
    cbLikelihood = combo(QStringLiteral("cbLikelihood"), likelihoods());
    cbSeverity = combo(QStringLiteral("cbSeverity"), severities());
    edRiskLevel = new QLineEdit(this);
    edRiskLevel->setObjectName(QStringLiteral("edRiskLevel") + suffix);
    // The level is only ever computed or loaded, never typed, and without focus the Tab key passes
    // it by.
    edRiskLevel->setReadOnly(true);
    edRiskLevel->setFocusPolicy(Qt::NoFocus);
    QPalette grey = edRiskLevel->palette();
    // Setting Base to the Window colour greys the box, so it reads as not editable.
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    edRiskLevel->setPalette(grey);
    mmArea = new QPlainTextEdit(this);
    mmArea->setObjectName(QStringLiteral("mm") + suffix);
    mmControlMeasure = new QPlainTextEdit(this);
    mmControlMeasure->setObjectName(QStringLiteral("mmControlMeasure") + suffix);
    // Tab moves the focus on instead of being typed into the memo.
    for (QPlainTextEdit *m : {mmArea, mmControlMeasure})
        m->setTabChangesFocus(true);
    cbResidual = combo(QStringLiteral("cbResidual"), riskLevels());

    auto *g = new QGridLayout(this);
    WizardLayout::addField(g, QStringLiteral("Likelihood"), cbLikelihood, 0, 0);
    WizardLayout::addField(g, QStringLiteral("Severity"), cbSeverity, 0, 2);
    WizardLayout::addField(g, QStringLiteral("Level of Risk"), edRiskLevel, 0, 4);
    WizardLayout::addField(g, areaLabel, mmArea, 1, 0, 5);
    WizardLayout::addField(g, QStringLiteral("Control Measure"), mmControlMeasure, 2, 0, 5);
    WizardLayout::addField(g, QStringLiteral("Level of Residual Risk"), cbResidual, 3, 0);
    // The spare width is shared equally among columns 1, 3 and 5.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    // The explicit order leaves out the level of risk.
    setTabOrder(cbLikelihood, cbSeverity);
    setTabOrder(cbSeverity, mmArea);
    setTabOrder(mmArea, mmControlMeasure);
    setTabOrder(mmControlMeasure, cbResidual);

    auto recompute = [this] {
        // Recomputed from the texts shown, so the empty entry of an optional list is passed on as
        // an empty text.
        edRiskLevel->setText(RecordRules::riskLevel(cbLikelihood->currentText(), cbSeverity->currentText()));
        emit changed();
    };
    connect(cbLikelihood, &QComboBox::currentIndexChanged, this, recompute);
    connect(cbSeverity, &QComboBox::currentIndexChanged, this, recompute);
    connect(cbResidual, &QComboBox::currentIndexChanged, this, &RatingPage::changed);
    connect(mmArea, &QPlainTextEdit::textChanged, this, &RatingPage::changed);
    connect(mmControlMeasure, &QPlainTextEdit::textChanged, this, &RatingPage::changed);
}

void RatingPage::select(QComboBox *box, const QString &text)
{
    // Only an exact match selects an entry. With no match, an optional list shows its empty entry
    // and a required one has no selection, so its current text is empty.
    const int i = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(i >= 0 ? i : (m_optional ? 0 : -1));
}

void RatingPage::load(const TRARating &r)
{
    select(cbLikelihood, r.likelihood);
    select(cbSeverity, r.severity);
    // Set after both lists because selecting them recomputes the level. After load the page
    // therefore shows the stored level, even where it differs from the computed one.
    edRiskLevel->setText(r.riskLevel);
    mmArea->setPlainText(r.description);
    mmControlMeasure->setPlainText(r.controlMeasure);
    select(cbResidual, r.residualRiskLevel);
}

TRARating RatingPage::rating() const
{
    // The values in the braces follow TRARating's field order.
    return {cbLikelihood->currentText(), cbSeverity->currentText(), edRiskLevel->text(), mmArea->toPlainText(),
            mmControlMeasure->toPlainText(), cbResidual->currentText()};
}
