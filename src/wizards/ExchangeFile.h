#pragma once

#include "data/OutputFile.h"
#include "wizards/WizardTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QXmlStreamWriter>

#include <QHash>

#include <functional>
#include <memory>

// The risk assessment exchange file: reading it as a stream, one assessment at a time (a first
// pass checks the whole file, so a file without the exchange structure is refused before
// anything is imported), and writing one as it goes.
//
// Dates are written yyyy-MM-dd; reading also takes the user's short date format, which older
// files hold.
class ExchangeFile
{
public:
    struct Hazard
    {
        QString description;
        QStringList ratings; // the 24 rating values in the hazard table's column order
        QStringList pars, ppes;
    };
    struct Assessment
    {
        TRiskAssessment ra; // RA_NBR is the number in the source database, never reused
        QVector<Hazard> hazards;
        QStringList permits;
    };

    // The most characters each text may hold, by "GROUP/ELEMENT" (RISK_ASSESSMENT/RA_NAME,
    // RA_HAZARD/HAZARD_DESCRIPTION, RA_HAZ_PAR/PAR_DESCRIPTION, RA_HAZ_PPE/PPE_DESCRIPTION,
    // RA_PERMIT/PERMIT_DESCRIPTION); an element not named is not limited.
    using Limits = QHash<QString, int>;

    // Streams through a file. Nothing but the assessment being read is kept in memory.
    class Reader
    {
    public:
        explicit Reader(const QString &path, Limits limits = {});
        // Checks the whole file: structure, dates, entities and text lengths. The number of
        // assessments in *count; false with one message naming the element and, where known,
        // the line.
        bool check(int *count, QString *error);
        // Hands each assessment to take in file order. False as check() when the file is
        // refused (what was handed over before stays handed over) or when take returns false.
        bool read(const std::function<bool(Assessment &&)> &take, QString *error);

    private:
        bool run(const std::function<bool(Assessment &&)> &take, int *count, QString *error);

        QString m_path;
        Limits m_limits;
    };

    QVector<Assessment> assessments;

    // Reads the whole file into assessments (small files, tests). False as Reader::check().
    bool read(const QString &path, QString *error);

    // The element names of an assessment's 21 fields, in file order.
    static const QStringList &assessmentColumns();
    // Written yyyy-MM-dd, the same in every locale.
    static QString dateText(const QDate &date);
    // A date as yyyy-MM-dd or in the user's short date format (older files); an empty text is
    // no date. False when the text is neither.
    static bool parseDate(const QString &text, QDate *date);
    static QString valueText(const QVariant &value);

    // Writes a file element by element; nothing replaces the target until commit().
    class Writer
    {
    public:
        explicit Writer(const QString &path);
        ~Writer();
        // False with the reason when the file cannot be written.
        [[nodiscard]] bool open(int recordCount, QString *error);
        void beginAssessment(int n, const QVariantList &fields);
        void beginGroup(const char *name, int recordCount);
        void beginRow(const char *prefix, int m, const QStringList &columns, const QVariantList &values);
        void end();
        [[nodiscard]] bool commit(QString *error);

    private:
        OutputFile m_file;
        QXmlStreamWriter m_xml;
    };
};
