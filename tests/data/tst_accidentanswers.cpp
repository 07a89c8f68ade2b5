// The accident report's answer lists as the editor and the wizard offer them: the wizard's own
// wordings are deliberate and must survive anyone "correcting" them; everything else is one
// list shared by both.
#include "data/AccidentAnswers.h"

#include <QTest>

using AccidentAnswers::Question;
using AccidentAnswers::Spelling;

Q_DECLARE_METATYPE(AccidentAnswers::Question)

namespace {

const QList<Question> kQuestions = {Question::AtYourAddress, Question::Where,       Question::WhatHappened,
                                    Question::Reportable,    Question::HowReported, Question::WasThePerson,
                                    Question::WasTheInjury};

} // namespace

class TstAccidentAnswers : public QObject
{
    Q_OBJECT
private slots:
    void wizardWordings_data()
    {
        QTest::addColumn<Question>("question");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("wizard");
        QTest::newRow("harmful substance")
            << Question::WhatHappened << 9 << "Exposure to, or contact with, a harmful substance"
            << "Explosure to, or contact with, a harmful substance";
        QTest::newRow("fire") << Question::WhatHappened << 10 << "Exposure to fire"
                              << "Explosure to fire";
        QTest::newRow("explosion") << Question::WhatHappened << 11 << "Exposure to an explosion"
                                   << "Explosure to an explosion";
        QTest::newRow("over three days")
            << Question::WasTheInjury << 2
            << "An injury to an employee or self-employed person which prevented them doing their normal work for "
               "more than 3 days"
            << "An injury to an employee or self-employed person wich prevented them doing their normal work for "
               "more than 3 days";
        QTest::newRow("not serious") << Question::WasTheInjury << 4 << "Not serious - Not Reportable."
                                     << "No serious - Not Reportable.";
    }
    // Saved accidents hold the wizard's texts: a "fixed" spelling would no longer match them.
    void wizardWordings()
    {
        QFETCH(Question, question);
        QFETCH(int, index);
        QFETCH(QString, editor);
        QFETCH(QString, wizard);
        QCOMPARE(AccidentAnswers::answers(question, Spelling::Editor).value(index), editor);
        QCOMPARE(AccidentAnswers::answers(question, Spelling::Wizard).value(index), wizard);
        QCOMPARE(AccidentAnswers::answers(question), AccidentAnswers::answers(question, Spelling::Editor));
    }

    // Apart from those five the two offer the same answers in the same order.
    void otherwiseOneList()
    {
        int differences = 0;
        for (Question q : kQuestions) {
            const QStringList editor = AccidentAnswers::answers(q, Spelling::Editor);
            const QStringList wizard = AccidentAnswers::answers(q, Spelling::Wizard);
            QVERIFY(!editor.isEmpty());
            QCOMPARE(wizard.size(), editor.size());
            for (int i = 0; i < editor.size(); ++i)
                differences += editor.at(i) != wizard.at(i);
        }
        QCOMPARE(differences, 5);
        QCOMPARE(AccidentAnswers::answers(Question::WhatHappened).size(), 16);
        QCOMPARE(AccidentAnswers::answers(Question::HowReported), QStringList({"Fax", "Email", "Posted", "Phone"}));
    }
};

QTEST_GUILESS_MAIN(TstAccidentAnswers)
#include "tst_accidentanswers.moc"
