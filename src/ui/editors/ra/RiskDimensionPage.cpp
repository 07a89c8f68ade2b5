/*
 * Builds one rating page bound to the hazard dataset. Each column is named by a prefix plus the
 * definition's suffix. Choosing a likelihood or severity only emits ratingChosen; the owner then
 * calls applyRatingRule. That method derives the level through RecordRules, writes it only when it
 * differs and shows its explanation. Choosing a residual level refreshes just its own explanation,
 * and applyRatingRule also refreshes it on every path, so both explanations follow the current
 * row.
 */
#include "ui/editors/ra/RiskDimensionPage.h"

#include "data/Dataset.h"
#include "data/ErrorHandler.h"
#include "data/RecordRules.h"
#include "ui/controls/DBChoiceControls.h"
#include "ui/controls/DBTextControls.h"
#include "ui/editors/EditorHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The explanations are shown, never stored or typed into.
QPlainTextEdit *explanationMemo(QWidget *parent)
{
    // Click focus keeps the memo out of the Tab chain while its text can still be selected.
    auto *memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::ClickFocus);
    return memo;
}

// Right and top alignment keeps two-line captions level with the top of a tall memo. The buddy
// lets the caption's mnemonic focus that control.
QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setBuddy(buddy);
    return label;
}

} // namespace

RiskDimensionPage::RiskDimensionPage(Dataset *hazards, const Def &def, const FormTable::Resolver &resolve,
                                     QWidget *parent)
    : QWidget(parent), m_hazards(hazards), m_def(def)
{
    // For example "DimensionHTP", so each of the four pages has its own name.
    setObjectName(QStringLiteral("Dimension") + def.suffix);
    auto *v = new QVBoxLayout(this);

    // Rating at the left, harm and control measure at the right, the explanation of the level
    // across the foot of the group where its long texts can be read.
    auto *risk = new QGroupBox(QStringLiteral("Risk:"), this);
    auto *riskBox = new QVBoxLayout(risk);
    auto *top = new QHBoxLayout;
    auto *left = new QGridLayout;
    QStringList likelihoods = RecordRules::likelihoods();
    // The extra blank item is added only for definitions that ask for it.
    if (def.emptyLikelihood)
        likelihoods << QString();
    const Form rating = FormTable::build(
        left, hazards,
        {{QStringLiteral("Likelihood:"), column("LIKELIHOOD_"), ControlKind::List, likelihoods},
         {QStringLiteral("Severity:"), column("SEVERITY_"), ControlKind::List, RecordRules::severities()},
         {QStringLiteral("Level of Risk:"), column("RISK_LEVEL_"), ControlKind::ReadOnly}},
        resolve);
    // An empty stretching row under the last control keeps the three controls at the top of the
    // group.
    left->setRowStretch(left->rowCount(), 1);
    m_likelihood = rating.control<DBComboBox>(column("LIKELIHOOD_"));
    m_severity = rating.control<DBComboBox>(column("SEVERITY_"));
    m_level = rating.control<DBText>(column("RISK_LEVEL_"));
    // Wide enough to show the text "Intolerable" in the current font, plus 16 pixels.
    m_level->setMinimumWidth(m_level->fontMetrics().horizontalAdvance(QStringLiteral("Intolerable")) + 16);
    top->addLayout(left, 2);

    auto *right = new QGridLayout;
    m_harm = new DBMemo(risk);
    // The harm memo's column is the suffix alone, such as "HTP", with no prefix.
    m_harm->setObjectName(def.suffix);
    m_harm->bind(hazards, def.suffix);
    m_control = new DBMemo(risk);
    m_control->setObjectName(column("CONTROL_MEASURE_"));
    m_control->bind(hazards, column("CONTROL_MEASURE_"));
    right->addWidget(caption(def.harmCaption, m_harm, risk), 0, 0);
    right->addWidget(m_harm, 0, 1);
    right->addWidget(caption(QStringLiteral("Control Measure:"), m_control, risk), 1, 0);
    right->addWidget(m_control, 1, 1);
    right->setColumnStretch(1, 1);
    top->addLayout(right, 5);
    riskBox->addLayout(top, 1);

    auto *foot = new QHBoxLayout;
    m_levelText = explanationMemo(risk);
    m_levelText->setObjectName(QStringLiteral("LevelExplanation"));
    // Five text lines plus 10 pixels. The residual explanation below gets four.
    m_levelText->setFixedHeight(m_levelText->fontMetrics().lineSpacing() * 5 + 10);
    foot->addWidget(caption(QStringLiteral("Action and\nTimescale:"), m_levelText, risk));
    foot->addWidget(m_levelText, 1);
    riskBox->addLayout(foot);
    v->addWidget(risk, 1);

    auto *residual = new QGroupBox(QStringLiteral("Residual Risk:"), this);
    auto *resRow = new QHBoxLayout(residual);
    m_residual = new DBComboBox(residual);
    m_residual->setObjectName(column("RESIDUAL_RISK_LEVEL_"));
    m_residual->setItems(RecordRules::riskLevels());
    m_residual->bind(hazards, column("RESIDUAL_RISK_LEVEL_"));
    m_residualText = explanationMemo(residual);
    m_residualText->setObjectName(QStringLiteral("ResidualExplanation"));
    m_residualText->setFixedHeight(m_residualText->fontMetrics().lineSpacing() * 4 + 10);
    auto *resLabel = new QLabel(QStringLiteral("Level of Risk:"), residual);
    resLabel->setBuddy(m_residual);
    resRow->addWidget(resLabel, 0, Qt::AlignTop);
    resRow->addWidget(m_residual, 0, Qt::AlignTop);
    resRow->addWidget(m_residualText, 1);
    v->addWidget(residual);

    // Leaving the control measure with Tab goes on to the residual level it leads to.
    setTabOrder(m_control, m_residual);

    // textChosen is connected rather than any value change, so the rule runs on the user's
    // choices.
    for (DBComboBox *box : {m_likelihood, m_severity})
        connect(box, &DBComboBox::textChosen, this, &RiskDimensionPage::ratingChosen);
    connect(m_residual, &DBComboBox::textChosen, this, &RiskDimensionPage::showResidualExplanation);
}

// For example, prefix "SEVERITY_" with suffix "AD" gives "SEVERITY_AD".
QString RiskDimensionPage::column(const char *prefix) const { return QLatin1String(prefix) + m_def.suffix; }

void RiskDimensionPage::applyRatingRule()
{
    Dataset *ds = m_hazards;
    // Cleared first so no path leaves the previous row's explanation showing.
    m_levelText->clear();
    // With no open dataset or no current row, nothing is read or written; only the residual
    // explanation is refreshed.
    if (!ds->isOpen() || ds->currentRow() < 0) {
        showResidualExplanation();
        return;
    }
    const QString likelihood = ds->value(column("LIKELIHOOD_")).toString();
    const QString severity = ds->value(column("SEVERITY_")).toString();
    // An empty result takes the else branch below.
    const QString level = RecordRules::riskLevel(likelihood, severity);
    if (!level.isEmpty()) {
        // Only a different level is written: a hazard shown as stored stays unchanged.
        if (ds->value(column("RISK_LEVEL_")).toString() != level)
            runCommand([&] { ds->setValue(column("RISK_LEVEL_"), level); });
        m_levelText->setPlainText(RecordRules::riskLevelExplanation(level));
    } else if ((likelihood.isEmpty() || severity.isEmpty()) && ds->isEditing() &&
               !ds->value(column("RISK_LEVEL_")).toString().isEmpty()) {
        // A level left from an earlier rating would be printed beside the blank one.
        runCommand([&] { ds->setValue(column("RISK_LEVEL_"), QVariant()); });
    }
    showResidualExplanation();
}

void RiskDimensionPage::showResidualExplanation()
{
    // Without a current row, an empty level is passed on, so the explanation shown is the one for
    // an empty level.
    const bool current = m_hazards->isOpen() && m_hazards->currentRow() >= 0;
    const QString level = current ? m_hazards->value(column("RESIDUAL_RISK_LEVEL_")).toString() : QString();
    m_residualText->setPlainText(RecordRules::riskLevelExplanation(level));
}
