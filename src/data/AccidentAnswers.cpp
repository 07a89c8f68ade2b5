/*
 * Holds the fixed answer lists of the accident report's questions in one static table and returns
 * a question's answers as strings. Each Answer has the editor's text and, for a few entries, the
 * wizard's own wording. answers() picks one text per entry by the requested Spelling. Both
 * spellings therefore give lists of the same length and order, so a position in one list matches
 * the same position in the other.
 */
#include "data/AccidentAnswers.h"

#include <vector>

namespace AccidentAnswers {

namespace {

struct Answer
{
    // Used for Spelling::Editor, and for Spelling::Wizard whenever wizardText is null.
    const char *text;
    // The wizard's own wording, where it has one.
    const char *wizardText = nullptr;
};

struct AnswerList
{
    Question question;
    std::vector<Answer> answers;
};

// Built once on first use and kept for the program's life. Each list's order is the order
// answers() returns and the drop-downs offer.
const std::vector<AnswerList> &table()
{
    static const std::vector<AnswerList> lists = {
        {.question = Question::AtYourAddress, .answers = {{.text = "Yes"}, {.text = "No"}}},
        {.question = Question::Where,
         .answers = {{.text = "elsewhere in your organisation"},
                     {.text = "at someone else's premises"},
                     {.text = "in a public place"}}},
        {.question = Question::WhatHappened,
         .answers = {{.text = "Contact with moving machinery or material being machined"},
                     {.text = "Hit by a moving, flying or falling object"},
                     {.text = "Hit by a moving vehicle"},
                     {.text = "Hit something fixed or stationary"},
                     {.text = "Injured while handling, lifting or carrying"},
                     {.text = "Slipped, tripped or fell on the same level"},
                     {.text = "Fell from a height"},
                     {.text = "Trapped by something collapsing"},
                     {.text = "Drowned or asphyxiated"},
                     // Deliberate: the wizard's wording, as its saved accidents hold it.
                     {.text = "Exposure to, or contact with, a harmful substance",
                      .wizardText = "Explosure to, or contact with, a harmful substance"},
                     {.text = "Exposure to fire", .wizardText = "Explosure to fire"},
                     {.text = "Exposure to an explosion", .wizardText = "Explosure to an explosion"},
                     {.text = "Contact with electricity or an electrical discharge"},
                     {.text = "Injured by an animal"},
                     {.text = "Physically assaulted by a person"},
                     {.text = "Another kind of accident (describe below)"}}},
        {.question = Question::Reportable, .answers = {{.text = "Yes"}, {.text = "No"}}},
        {.question = Question::HowReported,
         .answers = {{.text = "Fax"}, {.text = "Email"}, {.text = "Posted"}, {.text = "Phone"}}},
        {.question = Question::WasThePerson,
         .answers = {{.text = "one of your employees"},
                     {.text = "on a training scheme"},
                     {.text = "on work experience"},
                     {.text = "employed by someone else"},
                     {.text = "self-employed and at work"},
                     {.text = "a member of the public"}}},
        {.question = Question::WasTheInjury,
         .answers = {{.text = "A fatality"},
                     {.text = "A major injury or condition"},
                     // Deliberate: the wizard's wording, as its saved injured persons hold it.
                     {.text = "An injury to an employee or self-employed person which prevented them doing their "
                              "normal work for more than 3 days",
                      .wizardText = "An injury to an employee or self-employed person wich prevented them doing "
                                    "their normal work for more than 3 days"},
                     {.text = "An injury to a member of the public which meant they had to be taken from the scene "
                              "of the accident to a hospital for treatment"},
                     {.text = "Not serious - Not Reportable.", .wizardText = "No serious - Not Reportable."}}},
    };
    return lists;
}

const AnswerList &list(Question question)
{
    for (const AnswerList &l : table()) {
        if (l.question == question) return l;
    }
    // Each of the seven Question enumerators has a list in table(), so the loop always returns
    // before this point.
    Q_UNREACHABLE();
}

} // namespace

QStringList answers(Question question, Spelling spelling)
{
    QStringList out;
    // For example, WhatHappened with Spelling::Wizard gives "Explosure to fire" at the position
    // where the editor gets "Exposure to fire". Entries without wizard text are the same in both
    // lists, and every text is read as UTF-8.
    for (const Answer &a : list(question).answers)
        out << QString::fromUtf8(spelling == Spelling::Wizard && a.wizardText ? a.wizardText : a.text);
    return out;
}

} // namespace AccidentAnswers
