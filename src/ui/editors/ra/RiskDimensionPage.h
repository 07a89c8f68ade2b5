#pragma once

#include "ui/controls/FormTable.h"

#include <QWidget>

class Dataset;
class DBComboBox;
class DBMemo;
class DBText;
class QPlainTextEdit;

// One dimension of a hazard's rating (harm to people, asset damage, environmental effect or
// reputation) over the hazard rows: the group "Risk:" with likelihood, severity, the level they
// give and its explanation, the harm and the control measure, and the group "Residual Risk:"
// with the level left after the control measures and its explanation.
class RiskDimensionPage : public QWidget
{
    Q_OBJECT
public:
    struct Def
    {
        QString suffix;      // "HTP", "AD", "EE", "REP"
        QString harmCaption; // caption of the description memo
        bool emptyLikelihood = false; // a fourth, empty likelihood item standing for no choice
    };

    RiskDimensionPage(Dataset *hazards, const Def &def, const FormTable::Resolver &resolve, QWidget *parent = nullptr);

    const QString &suffix() const { return m_def.suffix; }
    DBComboBox *likelihood() const { return m_likelihood; }
    DBComboBox *severity() const { return m_severity; }
    DBText *level() const { return m_level; }
    QPlainTextEdit *levelExplanation() const { return m_levelText; }
    DBMemo *harm() const { return m_harm; }
    DBMemo *controlMeasure() const { return m_control; }
    DBComboBox *residual() const { return m_residual; }
    QPlainTextEdit *residualExplanation() const { return m_residualText; }

    // The rating rule: the level likelihood and severity give goes into the hazard row and its
    // explanation beside it; with either unset the stored level stays and no explanation shows.
    void applyRatingRule();
    void showResidualExplanation();

signals:
    // Likelihood or severity chosen by the user.
    void ratingChosen();

private:
    QString column(const char *prefix) const;

    Dataset *m_hazards;
    Def m_def;
    DBComboBox *m_likelihood = nullptr;
    DBComboBox *m_severity = nullptr;
    DBText *m_level = nullptr;
    QPlainTextEdit *m_levelText = nullptr;
    DBMemo *m_harm = nullptr;
    DBMemo *m_control = nullptr;
    DBComboBox *m_residual = nullptr;
    QPlainTextEdit *m_residualText = nullptr;
};
