#pragma once

#include "data/Result.h"
#include "exchange/ExchangeFormat.h"

#include <QString>
#include <QVector>

#include <functional>

// Reads a risk assessment exchange file as a stream, one assessment at a time. Nothing but the
// assessment being read is kept in memory. The check pass reads the whole file first, so a file
// without the exchange structure is refused before anything is imported.
class ExchangeReader
{
public:
    explicit ExchangeReader(const QString &path, ExchangeFormat::Limits limits = {});

    // Checks the whole file: structure, dates, entities and text lengths. The number of
    // assessments, or one message naming the element and, where known, the line.
    Result<int> check();
    // Hands each assessment to take in file order. Refused as by check(); what was handed over
    // before a refusal stays handed over.
    Result<> read(const std::function<void(ExchangeFormat::Assessment &&)> &take);

    // The whole file at once (small files, tests).
    static Result<QVector<ExchangeFormat::Assessment>> readAll(const QString &path, ExchangeFormat::Limits limits = {});

private:
    Result<int> run(const std::function<void(ExchangeFormat::Assessment &&)> &take);

    QString m_path;
    ExchangeFormat::Limits m_limits;
};
