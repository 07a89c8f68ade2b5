// The filter of "crvadmin report" and "crvadmin list" (--filter "FIELD = 'value'") given any
// text, on the action list of the sample database. Beyond what the sanitizers catch, it holds
// the filter to its rule, read here independently of the code under test: the option reaches
// the filter as written in either spelling; a text is taken exactly when it is FIELD = 'value' or
// FIELD <> 'value' (quotes doubled inside, spaces around) naming a field of the list, and is
// otherwise refused with a reason; a filter taken shows exactly the rows the rule selects, in
// the list's order.
#include "FuzzDatabase.h"

#include "CrvAdmin.h"
#include "data/Messages.h"
#include "data/TDMod.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QTextStream>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

TDMod *g_dm = nullptr;
Dataset *g_list = nullptr;
// The list as read without a filter: each row's values as text, field by field.
QVector<QStringList> g_rows;

[[noreturn]] void fault(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "fuzz_list_filter: %s %s\n", what, qPrintable(detail));
    std::abort();
}

struct Rule
{
    QString field;
    bool equals = true;
    QString value;
};

bool space(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

bool letter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// FIELD = 'value' or FIELD <> 'value', read by hand.
std::optional<Rule> parse(const QString &t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto skip = [&] {
        while (i < n && space(t.at(i)))
            ++i;
    };
    Rule r;
    skip();
    if (i == n || !letter(t.at(i))) return std::nullopt;
    while (i < n && (letter(t.at(i)) || (t.at(i) >= u'0' && t.at(i) <= u'9')))
        r.field += t.at(i++);
    skip();
    if (i < n && t.at(i) == u'=') {
        ++i;
    } else if (i + 1 < n && t.at(i) == u'<' && t.at(i + 1) == u'>') {
        r.equals = false;
        i += 2;
    } else {
        return std::nullopt;
    }
    skip();
    if (i == n || t.at(i) != u'\'') return std::nullopt;
    ++i;
    for (;;) {
        if (i == n) return std::nullopt;
        if (t.at(i) == u'\'') {
            if (i + 1 < n && t.at(i + 1) == u'\'') {
                r.value += u'\'';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        r.value += t.at(i++);
    }
    skip();
    if (i != n) return std::nullopt;
    return r;
}

void closeDown()
{
    delete g_dm;
    g_dm = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzdb::application(argc, argv);
    const QString db = fuzzdb::create(QStringLiteral("sample.fdb"), true);
    g_dm = new TDMod;
    std::atexit(closeDown);
    try {
        g_dm->attach(db, fb::ConnectParams{QStringLiteral("SYSDBA"), QString(), QStringLiteral("SUPERVISOR")});
        // A value with quotes, which the filter must have doubled.
        fb::Transaction tx(g_dm->pFIBDatabase);
        fb::Statement(tx, QStringLiteral("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, OWNER_NAME, "
                                         "STATUS) SELECT FIRST 1 ACTION_CATEGORY, 'Fit a guard to the ''old'' press', "
                                         "OWNER_NAME, 'On Hold' FROM ACTION_LIST"))
            .execute();
        tx.commit();
        g_list = g_dm->dataset(QStringLiteral("pFIBDataSetAction"));
        g_list->open();
        g_list->fetchAll();
    } catch (const std::exception &e) {
        fault("cannot open the action list:", QString::fromLocal8Bit(e.what()));
    }
    for (int row = 0; row < g_list->rowCount(); ++row) {
        QStringList values;
        for (int f = 0; f < g_list->fields().size(); ++f)
            values << g_list->valueAt(row, f).toString();
        g_rows << values;
    }
    if (g_rows.size() < 2) fault("the sample database has too few actions to filter");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString filter = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    for (const QStringList &line :
         {QStringList{QStringLiteral("--filter=") + filter}, QStringList{QStringLiteral("--filter"), filter}}) {
        ListOptions o;
        const QStringList args =
            QStringList{QStringLiteral("pFIBDataSetAction"), QStringLiteral("--db"), QStringLiteral("a.fdb"),
                        QStringLiteral("--out"), QStringLiteral("a.pdf")} +
            line;
        const QString problem = parseListOptions(args, QStringLiteral("report"), QStringLiteral("pdf"), true, o);
        if (!problem.isEmpty() || !o.hasFilter || o.filter != filter)
            fault("the option did not reach the filter as written:", line.join(u' '));
    }

    QString said;
    int status = 0;
    {
        QTextStream err(&said);
        MessagesToStream messages(err);
        status = applyListFilter(*g_list, filter, QStringLiteral("the list"), err);
    }
    const std::optional<Rule> rule = parse(filter);
    const int field = rule ? g_list->fieldIndex(rule->field) : -1;
    if (status != 0 && status != 2) fault("a filter ended with status", QString::number(status));
    if (status == 2 && said.isEmpty()) fault("a filter was refused without a reason");
    if ((status == 0) != (field >= 0))
        fault(status == 0 ? "a filter against the rule was taken:" : "a filter by the rule was refused:", filter);

    if (status == 0) {
        QVector<int> expected;
        for (int row = 0; row < g_rows.size(); ++row) {
            if ((g_rows.at(row).at(field) == rule->value) == rule->equals) expected << row;
        }
        if (g_list->rowCount() != expected.size())
            fault("the filter shows the wrong number of rows:",
                  QStringLiteral("%1, not %2").arg(g_list->rowCount()).arg(expected.size()));
        for (int row = 0; row < g_list->rowCount(); ++row) {
            for (int f = 0; f < g_list->fields().size(); ++f) {
                if (g_list->valueAt(row, f).toString() != g_rows.at(expected.at(row)).at(f))
                    fault("the filter shows another row than the rule selects:", filter);
            }
        }
    }
    g_list->setFiltered(false);
    g_list->setFilter(QString());
    return 0;
}
