/*
 * Qt Test suite that drives the first aid and case of disease editor windows against a copy of a
 * sample database. initTestCase builds the sample once, and init gives each test its own copy with
 * two extra people, Ann and Bob. The tests reach the editors and their records through helpers
 * such as workspace, editor, record, fa, cod, choose, typeInto and fillRequired, then check both
 * the widgets and the rows in the database. Most tests end by checking that Messages::texts() is
 * empty, which shows that no prompt appeared. cleanup fails a test that leaves a first aid,
 * disease or action window open.
 */
#include "FacodEditorsTest.h"

void TstFACODEditors::initTestCase()
{
    // Fails the whole run before the sample is built if m_dir is not valid.
    QVERIFY(m_dir.isValid());
    // The sample is built once per run, and each test copies it in init so that rows saved by one
    // test never change the counts seen by the next.
    m_sample = std::make_unique<editortest::SampleDatabase>();
}

void TstFACODEditors::init()
{
    // init runs before every test function and every data row, so each one starts from an
    // unchanged copy.
    db = m_sample->copy();
    // Birth dates are set relative to today so that ages stay fixed. Ann, born exactly 30 years
    // ago, is 30. Bob's date is 40 years ago plus one day, so his birthday is tomorrow and he is
    // still 39, which personDetails expects.
    const QDate today = QDate::currentDate();
    ann = db->addPerson("Ann", "Lee",
                        {{"STREET", "1 High St"},
                         {"POSTAL_TOWN", "Leeds"},
                         {"POSTAL_CODE", "LS1 1AA"},
                         {"TEL_NBR", "0113 1"},
                         {"GENDER", "Female"},
                         {"APPOINTMENT", "Fitter"},
                         {"DEPARTMENT_NAME", "Workshop"},
                         {"EMP_NBR", "E1"},
                         {"DOB", today.addYears(-30)}});
    // Bob has no address, phone, department or employee number, so copying his details must leave
    // those fields empty.
    bob = db->addPerson("Bob", "Lyle",
                        {{"DOB", today.addYears(-40).addDays(1)}, {"GENDER", "Male"}, {"APPOINTMENT", "Clerk"}});
}

void TstFACODEditors::cleanup()
{
    // Removes any report runner a test installed, so that a later test does not call a lambda
    // whose captures are gone.
    WindowTable::setReportRunner({});
    // Every editor window opened by the test must be closed by now; one left open fails the test
    // here.
    for (const QString &kind : {WindowTable::FirstAid, WindowTable::CaseOfDisease, WindowTable::Action})
        QCOMPARE(WindowTable::openWindows(kind), 0);
    // The copy is released only after the window check.
    db.reset();
}

void TstFACODEditors::cleanupTestCase()
{
    m_sample.reset();
}

// Each row describes one editor kind: its window table entry, its caption, its tab titles in
// order, labels that must show above the tabs, and the tooltip of its Create Action command.
void TstFACODEditors::declaredAndShaped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QString>("hint");
    QTest::newRow("first aid") << "FA"
                               << "TFrmFA"
                               << "ppReportFA"
                               << "First Aid Treatment Record"
                               << QStringList{"First Aid Details", "Additional Information", "Actions", "Attachments",
                                              "Properties"}
                               << QStringList{"Treatment  No.", "Accident No."}
                               << "Create an Action against the First Aid Treatment";
    QTest::newRow("case of disease") << "COD"
                                     << "TFrmCOD"
                                     << "ppReportCOD"
                                     << "Case of Disease Report (F2508A Report for RIDDOR)"
                                     << QStringList{"Incident Details", "Additional Information", "Actions",
                                                    "Attachments", "Properties"}
                                     << QStringList{"COD No.", "Report Date:"}
                                     << "Create an Action against the Case of Disease Report";
}

// Checks the declared names first, then opens the editor and checks its visible shape. For kind
// "FA" the expected dataset name is "pFIBDataSetFA".
void TstFACODEditors::declaredAndShaped()
{
    QFETCH(QString, kind);
    QFETCH(QString, windowClass);
    QFETCH(QString, report);
    QFETCH(QString, caption);
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, header);
    QFETCH(QString, hint);
    const WindowTable::WindowDecl *decl = WindowTable::byKind(kind);
    QVERIFY(decl);
    QCOMPARE(decl->windowClass, windowClass);
    QCOMPARE(decl->dataset, "pFIBDataSet" + kind);
    QCOMPARE(decl->report, report);

    // "FA" opens the first aid workspace; any other kind opens the disease reports.
    workspace(kind == "FA" ? Workspace::FirstAidReports : Workspace::DiseaseReports);
    auto e = editor(kind);
    e->show();
    QCOMPARE(e->windowTitle(), caption);
    QStringList titles;
    for (int i = 0; i < e->tabs()->count(); ++i)
        titles << e->tabs()->tabText(i);
    QCOMPARE(titles, tabs);
    // A header label counts only when its text matches, it is visible, and it is not inside the
    // tab widget.
    for (const QString &h : header) {
        bool found = false;
        for (QLabel *l : e->findChildren<QLabel *>())
            found = found || (l->text() == h && l->isVisible() && !e->tabs()->isAncestorOf(l));
        QVERIFY2(found, qPrintable(h));
    }
    // Found by object name, and the same action must also sit on the toolbar.
    QAction *create = e->findChild<QAction *>("ActionCreateAction");
    QVERIFY(create && e->toolBar()->actions().contains(create));
    QCOMPARE(create->toolTip(), hint);
    // Nothing looked at, nothing asked.
    e->close();
    QVERIFY(!e->isVisible());
    // Closing an editor that was only viewed leaves its record in Browse.
    QCOMPARE(record(kind)->state(), Dataset::State::Browse);
    QVERIFY(Messages::texts().isEmpty());
}

// A new record says "No" to the ambulance and hides the hospital; "Yes" shows it with the
// cursor in it, "No" again hides and empties it.
void TstFACODEditors::ambulanceRule()
{
    workspace(Workspace::FirstAidReports);
    // The count is taken before the insert so the save can be checked to add exactly one row.
    const int before = db->count("FIRST_AID_TREATMENT");
    // The insert comes before the editor is built, so the editor opens on a new record.
    fa()->insert();
    TFrmFA e(dm());
    e.show();
    // The window must be active before the focus checks mean anything.
    QVERIFY(QTest::qWaitForWindowActive(&e));
    QCOMPARE(fa()->value(TFrmFA::kAmbulance).toString(), QString("No"));
    QCOMPARE(e.ambulanceBox()->currentText(), QString("No"));
    QVERIFY(!e.hospitalShown());
    // On a new record the cursor starts in the incident date.
    QCOMPARE(QApplication::focusWidget(), e.incidentDate());

    choose(e.ambulanceBox(), "Yes");
    QVERIFY(e.hospitalShown());
    QCOMPARE(QApplication::focusWidget(), e.control(TFrmFA::kHospital));
    typeInto(e.control(TFrmFA::kHospital), "Queen Alexandra Hospital, Cosham");
    QCOMPARE(fa()->value(TFrmFA::kHospital).toString(), QString("Queen Alexandra Hospital, Cosham"));
    choose(e.ambulanceBox(), "No");
    QVERIFY(!e.hospitalShown());
    // Choosing "No" clears the hospital in the record to null, not only on screen.
    QVERIFY(fa()->isNull(TFrmFA::kHospital));

    choose(e.ambulanceBox(), "Yes");
    // Showing the hospital again does not bring back the text that was cleared.
    QVERIFY(e.control<QPlainTextEdit>(TFrmFA::kHospital)->toPlainText().isEmpty());
    typeInto(e.control(TFrmFA::kHospital), "St Mary's");
    fillRequired("FA");
    // Set straight on the dataset after fillRequired, so the saved row carries "Yes" whatever
    // fillRequired wrote.
    fa()->setValue(TFrmFA::kAmbulance, "Yes");
    e.okButton()->click();
    QVERIFY(!e.isVisible());
    QCOMPARE(db->count("FIRST_AID_TREATMENT"), before + 1);
    // The SQL doubles the quote in St Mary's to match the saved text.
    QCOMPARE(db->count("FIRST_AID_TREATMENT", "AMBULANCE_REQUIRED = 'Yes' AND "
                                              "NAME_AND_ADDR_OF_HOSPITAL = 'St Mary''s'"),
             1);

    // Reopened on the saved record, the hospital shows; on a record without, it does not.
    TFrmFA again(dm());
    again.show();
    QVERIFY(again.hospitalShown());
    // locate moves the shared dataset, and the open editor follows it to a sample record that has
    // no hospital.
    QVERIFY(fa()->locate("PERSON_NAME", "Priya   Patel"));
    QVERIFY(!again.hospitalShown());
    QCOMPARE(fa()->value(TFrmFA::kAmbulance).toString(), QString("No ")); // the stored default
    // The box shows "No" even though the stored value carries a trailing space.
    QCOMPARE(again.ambulanceBox()->currentText(), QString("No"));
    // Moving back shows the hospital without taking the cursor from where it is.
    QVERIFY(QTest::qWaitForWindowActive(&again));
    // Focus is put on the person box first, so the check below shows that moving records leaves
    // focus where it was.
    again.personBox()->setFocus();
    // Returns to the record saved above, whose ambulance answer is "Yes".
    QVERIFY(fa()->locate("PERSON_NAME", ann));
    QVERIFY(again.hospitalShown());
    QCOMPARE(QApplication::focusWidget(), again.personBox());
    again.close();
    QVERIFY(Messages::texts().isEmpty());
}

// The accident report editor's "Create a First Aid Record" starts the record with the accident's
// and the injured person's details; the editor adds only its "No" and saves it for that person.
void TstFACODEditors::openedFromAnAccident()
{
    workspace(Workspace::AccidentReports);
    // Accident 1 is current before the accident editor opens.
    QVERIFY(dm().pFIBDataSetAR->locate("ACCIDENT_NBR", 1));
    // The incident date is kept so it can be compared with the date the first aid record receives.
    const QDate date = dm().pFIBDataSetAR->value("INCIDENT_DATE").toDate();
    TFrmAR accident(dm());
    accident.show();
    // Gary Nolan is the injured person used below, and he has no first aid shown yet.
    QVERIFY(dm().pFIBDataSetAccPer->locate("PERSON_NAME", "Gary Nolan"));
    QVERIFY(!accident.injuredPage()->firstAidShown());
    QStringList seen;
    // The callback runs when the first aid editor opens modally from the button click. It records
    // values in a fixed order and then saves, which lets the click return.
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmFA *>(w);
        QVERIFY(e);
        // Takes a snapshot of the dataset state, the copied fields, the hospital visibility and
        // the widget texts. Its order matches the list compared after the click.
        seen << stateText(fa()) << fa()->value("CRV_ACCIDENT_NBR").toString()
             << fa()->value("INCIDENT_DATE").toDate().toString(Qt::ISODate) << fa()->value("PERSON_NAME").toString()
             << fa()->value("AGE").toString() << fa()->value("INJURY_OR_CONDITION").toString()
             << fa()->value(TFrmFA::kAmbulance).toString() << QString::number(e->hospitalShown())
             << e->findChild<QLineEdit *>("CRV_ACCIDENT_NBR")->text()
             << QString::number(e->control<DBSpinBox>("AGE")->value()) << e->personBox()->currentText()
             << e->ambulanceBox()->currentText();
        typeInto(e->control("TREATMENT"), "Cleaned and dressed");
        choose(e->careProviderBox(), "Sarah Jane Collins");
        // OK saves and closes the modal editor; only then does the click below return.
        e->okButton()->click();
    });
    accident.injuredPage()->createFirstAidButton()->click();
    // The entries are, in order: the Insert state as a number, accident 1, the accident's date,
    // the name, age 45, the injury, "No", hospital hidden ("0"), then the widget texts "1", "45",
    // the name and "No".
    QCOMPARE(seen, (QStringList{QString::number(int(Dataset::State::Insert)), "1", date.toString(Qt::ISODate),
                                "Gary Nolan", "45", "Graze Right hand", "No", "0", "1", "45", "Gary Nolan", "No"}));
    QCOMPARE(db->count("FIRST_AID_TREATMENT", "CRV_ACCIDENT_NBR = 1 AND PERSON_NAME = 'Gary Nolan' AND "
                                              "AMBULANCE_REQUIRED = 'No' AND TREATMENT = 'Cleaned and dressed'"),
             1);
    // The accident report shows the first aid now given to that person.
    QVERIFY(accident.injuredPage()->firstAidShown());
    accident.close();
    QVERIFY(Messages::texts().isEmpty());
}

// The person boxes: a name picked or typed (its beginning, in any case) copies that person's
// details, the disease report only the date of birth, gender and job title; a name matching
// nobody, or the care provider, copies nothing.
void TstFACODEditors::personDetails_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");   // PERSON_NAME or NAME_OF_CARE_PROVIDER
    QTest::addColumn<QString>("typed"); // empty: ann picked from the list
    QTest::addColumn<QString>("who");   // whose details arrive: "ann", "bob" or none
    // none is a null QString, so who matches neither "ann" nor "bob", and expected stays equal to
    // the stored values.
    const QString none;
    QTest::newRow("first aid: picked") << "FA"
                                       << "PERSON_NAME"
                                       << ""
                                       << "ann";
    QTest::newRow("first aid: typed beginning, other case") << "FA"
                                                            << "PERSON_NAME"
                                                            << "ann l"
                                                            << "ann";
    QTest::newRow("first aid: no address, birthday tomorrow") << "FA"
                                                              << "PERSON_NAME"
                                                              << "BOB"
                                                              << "bob";
    QTest::newRow("first aid: nobody") << "FA"
                                       << "PERSON_NAME"
                                       << "Zed" << none;
    QTest::newRow("first aid: care provider") << "FA"
                                              << "NAME_OF_CARE_PROVIDER"
                                              << "" << none;
    QTest::newRow("disease: picked") << "COD"
                                     << "PERSON_NAME"
                                     << ""
                                     << "ann";
    QTest::newRow("disease: typed") << "COD"
                                    << "PERSON_NAME"
                                    << "bob ly"
                                    << "bob";
    QTest::newRow("disease: nobody") << "COD"
                                     << "PERSON_NAME"
                                     << "Zed" << none;
}

void TstFACODEditors::personDetails()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, who);
    workspace(kind == "FA" ? Workspace::FirstAidReports : Workspace::DiseaseReports);
    Dataset *ds = record(kind);
    ds->last(); // a stored record: the first change starts editing it
    // Values on the stored record before any change. Any field the chosen person does not supply
    // must still hold these afterwards.
    const QVariantMap stored{{"PERSON_ADDR", ds->value("PERSON_ADDR")},
                             {"TEL_NBR", ds->value("TEL_NBR")},
                             {"AGE", ds->value("AGE")},
                             {"GENDER", ds->value("GENDER")},
                             {"JOB_TITLE", ds->value("JOB_TITLE")},
                             {"DEPARTMENT_NAME", ds->value("DEPARTMENT_NAME")},
                             {"EMP_NBR", ds->value("EMP_NBR")},
                             {"DOB", ds->value("DOB")},
                             {"AUTHOR_NAME", ds->value("AUTHOR_NAME")}};
    auto e = editor(kind);
    e->show();
    auto *nameBox = e->findChild<DBComboBox *>(box);
    QVERIFY(nameBox);
    // An empty typed value means picking from the list: Ann in the person box, or Sarah Jane
    // Collins in the care provider box.
    if (typed.isEmpty())
        choose(nameBox, box == "PERSON_NAME" ? ann : QString("Sarah Jane Collins"));
    else
        typeInto(nameBox, typed);
    // The first change puts the stored record into Edit.
    QCOMPARE(ds->state(), Dataset::State::Edit);

    QVariantMap expected = stored;
    const QDate today = QDate::currentDate();
    // QVariantMap::insert overwrites keys already present. The first aid form gets Ann's address
    // joined as "1 High St, Leeds, LS1 1AA" and her age, 30. The disease form gets only her date
    // of birth, gender and job title.
    if (who == "ann")
        expected.insert(kind == "FA"
                            ? QVariantMap{{"PERSON_ADDR", "1 High St, Leeds, LS1 1AA"},
                                          {"TEL_NBR", "0113 1"},
                                          {"AGE", "30"},
                                          {"GENDER", "Female"},
                                          {"JOB_TITLE", "Fitter"},
                                          {"DEPARTMENT_NAME", "Workshop"},
                                          {"EMP_NBR", "E1"}}
                            : QVariantMap{{"DOB", today.addYears(-30)}, {"GENDER", "Female"}, {"JOB_TITLE", "Fitter"}});
    else if (who == "bob")
        expected.insert(
            kind == "FA"
                ? QVariantMap{{"PERSON_ADDR", QVariant()},
                              {"TEL_NBR", QVariant()},
                              {"AGE", "39"},
                              {"GENDER", "Male"},
                              {"JOB_TITLE", "Clerk"},
                              {"DEPARTMENT_NAME", QVariant()},
                              {"EMP_NBR", QVariant()}}
                : QVariantMap{{"DOB", today.addYears(-40).addDays(1)}, {"GENDER", "Male"}, {"JOB_TITLE", "Clerk"}});
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Keys the dataset does not have are skipped, so one map serves both kinds.
        if (ds->fieldIndex(it.key()) < 0) continue;
        const QVariant got = ds->value(it.key());
        // An empty address is stored as nothing.
        QVERIFY2(got == it.value() || (got.toString().isEmpty() && it.value().toString().isEmpty()),
                 qPrintable(it.key() + ": " + got.toString()));
    }
    // Cancel throws the edit away and returns to Browse.
    e->cancelButton()->click();
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QVERIFY(Messages::texts().isEmpty());
}

// Picking an author in the list copies the person picked (the list closes before the box
// takes the pick); closing the list without a pick copies the author shown.
void TstFACODEditors::authorPickedFromTheList()
{
    workspace(Workspace::DiseaseReports);
    TFrmCOD e(dm());
    e.show();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    // A new disease report opens with Sarah Jane Collins as author.
    DBComboBox *author = e.authorBox();
    QCOMPARE(author->currentText(), QString("Sarah Jane Collins"));
    author->showPopup();
    QAbstractItemView *view = author->view();
    QTRY_VERIFY(view->isVisible());
    // Bob's row in the popup model, found by his name's position in the box.
    const QModelIndex bobRow = view->model()->index(author->findText(bob), 0);
    view->scrollTo(bobRow);
    view->setCurrentIndex(bobRow);
    // A real mouse click on the row, so the popup closes in its usual order before the box takes
    // the pick.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(bobRow).center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(cod()->value("AUTHOR_NAME").toString(), bob);
    QCOMPARE(cod()->value("AUTHOR_JOB_TITLE").toString(), QString("Clerk"));
    // Bob was added without a phone number, so the author's phone stays null.
    QVERIFY(cod()->isNull("AUTHOR_TEL_NBR"));

    // Escape keeps the author and copies his details again.
    cod()->setValue("AUTHOR_JOB_TITLE", "Typed over");
    author->showPopup();
    QTRY_VERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(cod()->value("AUTHOR_NAME").toString(), bob);
    QCOMPARE(cod()->value("AUTHOR_JOB_TITLE").toString(), QString("Clerk"));
    e.cancelButton()->click();
    QVERIFY(Messages::texts().isEmpty());
}

// A new report: today's date, works at your address, the cursor in the report date.
// Working elsewhere asks where, with the cursor there; working here hides it (keeping what
// was typed) and moves on to the affected person.
void TstFACODEditors::workAddressRule()
{
    workspace(Workspace::DiseaseReports);
    // The new record is inserted before the editor is built, so the new-report defaults apply.
    cod()->insert();
    TFrmCOD e(dm());
    e.show();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    QCOMPARE(cod()->value("REPORT_DATE").toDate(), QDate::currentDate());
    QCOMPARE(e.reportDate()->chosenDate(), QDate::currentDate());
    QCOMPARE(cod()->value(TFrmCOD::kWorksHere).toString(), QString("Yes"));
    QWidget *where = e.control(TFrmCOD::kWhereTheyWork);
    // Both the control and its caption must be hidden while the answer is "Yes".
    QVERIFY(where->isHidden() && e.caption(TFrmCOD::kWhereTheyWork)->isHidden());
    QCOMPARE(QApplication::focusWidget(), e.reportDate());
    // The guidance label holds a link whose text is the one checked.
    QVERIFY(e.findChild<QLabel *>("GuidanceLink")->text().contains(">Browse F2508A Guidance Notes at the HSE<"));

    auto *worksHere = e.control<DBComboBox>(TFrmCOD::kWorksHere);
    // "No" shows the question and its caption and puts the cursor in it.
    choose(worksHere, "No");
    QVERIFY(!where->isHidden() && !e.caption(TFrmCOD::kWhereTheyWork)->isHidden());
    QCOMPARE(QApplication::focusWidget(), where);
    typeInto(where, "Depot, Fratton");
    // "Yes" hides the question again, moves the cursor to the person box, and keeps the typed text
    // in the record.
    choose(worksHere, "Yes");
    QVERIFY(where->isHidden());
    QCOMPARE(QApplication::focusWidget(), e.personBox());
    QCOMPARE(cod()->value(TFrmCOD::kWhereTheyWork).toString(), QString("Depot, Fratton"));

    // Back to the details tab: the rules again, the cursor in the report date.
    choose(worksHere, "No");
    // Switching to another tab and back reapplies the rules: the question is shown for "No" and
    // the cursor goes to the report date.
    e.tabs()->setCurrentIndex(TFrmCOD::AdditionalTab);
    e.tabs()->setCurrentIndex(TFrmCOD::IncidentTab);
    QVERIFY(!where->isHidden());
    QCOMPARE(QApplication::focusWidget(), e.reportDate());
    e.cancelButton()->click();
    QCOMPARE(cod()->state(), Dataset::State::Browse);
    QVERIFY(Messages::texts().isEmpty());
}

void TstFACODEditors::affectedPersonDetails_data()
{
    // shown is true only for the three answers that need details: a training scheme, employed by
    // someone else, or other.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one of your employees") << "one of your employees" << false;
    QTest::newRow("on a training scheme") << "on a training scheme" << true;
    QTest::newRow("on work experience") << "on work experience" << false;
    QTest::newRow("employed by someone else") << "employed by someone else" << true;
    QTest::newRow("other") << "other" << true;
}

void TstFACODEditors::affectedPersonDetails()
{
    QFETCH(QString, answer);
    QFETCH(bool, shown);
    workspace(Workspace::DiseaseReports);
    TFrmCOD e(dm());
    e.show();
    auto *question = e.control<DBComboBox>(TFrmCOD::kAffectedPerson);
    // The question offers exactly five answers, one per data row.
    QCOMPARE(question->count(), 5);
    QWidget *details = e.control(TFrmCOD::kDetails);
    QVERIFY(details->isHidden()); // the sample report's person is an employee
    // "other" is chosen first so the details box is visible to be typed into.
    choose(question, "other");
    typeInto(details, "Agency welder");
    choose(question, answer);
    QCOMPARE(!details->isHidden(), shown);
    QCOMPARE(!e.caption(TFrmCOD::kDetails)->isHidden(), shown);
    // Hiding the details box keeps the typed text in the record.
    QCOMPARE(cod()->value(TFrmCOD::kDetails).toString(), QString("Agency welder"));
    // saveAndClose returns true when the save succeeds. The row is then checked to hold both the
    // answer and the details, even when the details were hidden.
    QVERIFY(e.saveAndClose());
    QCOMPARE(db->count("CASE_OF_DISEASE", QString("IS_THE_AFFECTED_PERSON = '%1' AND "
                                                  "IS_THE_AFFECTED_PERSON_DETAILS = 'Agency welder'")
                                              .arg(answer)),
             1);
}

// Saving without an answer the form requires is refused before the database, naming the
// field; the window stays open with the record as typed. With every answer it is saved.
void TstFACODEditors::requiredFields_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column"); // emptied; none: the complete record
    QTest::addColumn<QString>("label");
    // Each row holds a kind, the column to empty, and the label the message must name. An empty
    // column means the complete record, which must save.
    const struct
    {
        const char *kind, *column, *label;
    } rows[] = {
        {"FA", "", ""},
        {"FA", "INCIDENT_DATE", "Incident Date"},
        {"FA", "INCIDENT_TIME", "Incident Time"},
        {"FA", "PERSON_NAME", "Persons Name"},
        {"FA", "PERSON_ADDR", "Persons Address"},
        {"FA", "TEL_NBR", "Tel. No."},
        {"FA", "AGE", "Age"},
        {"FA", "GENDER", "Gender"},
        {"FA", "INJURY_OR_CONDITION", "Injury or Condition"},
        {"FA", "TREATMENT", "Treatment"},
        {"FA", "NAME_OF_CARE_PROVIDER", "Name of Care Provider"},
        {"FA", "AMBULANCE_REQUIRED", "Ambulance Required"},
        {"COD", "", ""},
        {"COD", "AUTHOR_NAME", "Author"},
        {"COD", "AUTHOR_JOB_TITLE", "Job Title"},
        {"COD", "AUTHOR_TEL_NBR", "Tel. No."},
        {"COD", "PERSON_NAME", "Persons Name"},
        {"COD", "DOB", "Date of Birth"},
        {"COD", "JOB_TITLE", "Job Title"},
        {"COD", "GENDER", "Gender"},
        {"COD", "IS_THE_AFFECTED_PERSON", "Is the affected person"},
        {"COD", "DISEASE_REPORTING", "The disease you are reporting"},
        {"COD", "DR_STATEMENT_DATE", "Doctors statement date"},
        {"COD", "DR_NAME_AND_ADDR", "Doctors Name and Address"},
        {"COD", "DESCRIBE_WK_THAT_LED_TO_DISEASE", "Discribe the work that led to the disease"},
        {"COD", "REPORT_DATE", "Report Date"},
    };
    for (const auto &r : rows)
        QTest::addRow("%s %s", r.kind, *r.column ? r.column : "complete") << r.kind << r.column << r.label;
}

void TstFACODEditors::requiredFields()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(QString, label);
    workspace(kind == "FA" ? Workspace::FirstAidReports : Workspace::DiseaseReports);
    const QString table = kind == "FA" ? "FIRST_AID_TREATMENT" : "CASE_OF_DISEASE";
    const int before = db->count(table);
    Dataset *ds = record(kind);
    // Every row starts from a new record filled by fillRequired, with at most one column then set
    // back to null.
    ds->insert();
    auto e = editor(kind);
    e->show();
    fillRequired(kind);
    if (!column.isEmpty()) ds->setValue(column, QVariant());
    e->okButton()->click();
    if (column.isEmpty()) {
        QVERIFY(!e->isVisible());
        QCOMPARE(db->count(table), before + 1);
        QVERIFY(Messages::texts().isEmpty());
        return;
    }
    // Exactly one message names the form label, for example "Field 'Incident Date' must have a
    // value".
    QCOMPARE(Messages::texts(), QStringList{QString("Field '%1' must have a value").arg(label)});
    QVERIFY(e->isVisible());
    QCOMPARE(ds->state(), Dataset::State::Insert);
    // Other fields keep what was filled in. The person name is still Ann unless it was the column
    // emptied.
    QCOMPARE(ds->value("PERSON_NAME").toString(), column == "PERSON_NAME" ? QString() : ann);
    // The refusal happens before anything is written.
    QCOMPARE(db->count(table), before);
    e->cancelButton()->click();
}

// The first aid incident date asks about a date in the future; the disease report's dates
// ask nothing.
void TstFACODEditors::dateChecks_data()
{
    // kept is the day offset the field holds afterwards. Answering "No" about a future incident
    // date puts today (0) back, "Yes" keeps it, and dates that are not asked about stay as chosen.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("days"); // from today
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("kept"); // days from today afterwards
    // Answers are stored as ints to pass through the test data and are cast back to Answer when
    // used.
    const int yes = int(Answer::Yes), no = int(Answer::No);
    QTest::newRow("incident tomorrow, No") << "FA"
                                           << "INCIDENT_DATE" << 1 << no << true << 0;
    QTest::newRow("incident tomorrow, Yes") << "FA"
                                            << "INCIDENT_DATE" << 1 << yes << true << 1;
    QTest::newRow("incident next year, No") << "FA"
                                            << "INCIDENT_DATE" << 365 << no << true << 0;
    QTest::newRow("incident today") << "FA"
                                    << "INCIDENT_DATE" << 0 << no << false << 0;
    QTest::newRow("incident yesterday") << "FA"
                                        << "INCIDENT_DATE" << -1 << no << false << -1;
    QTest::newRow("incident last year") << "FA"
                                        << "INCIDENT_DATE" << -365 << no << false << -365;
    QTest::newRow("report date tomorrow") << "COD"
                                          << "REPORT_DATE" << 1 << no << false << 1;
    QTest::newRow("report date last month") << "COD"
                                            << "REPORT_DATE" << -30 << no << false << -30;
    QTest::newRow("statement date tomorrow") << "COD"
                                             << "DR_STATEMENT_DATE" << 1 << no << false << 1;
    QTest::newRow("birth date long ago") << "COD"
                                         << "DOB" << -20000 << no << false << -20000;
}

void TstFACODEditors::dateChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, column);
    QFETCH(int, days);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(int, kept);
    workspace(kind == "FA" ? Workspace::FirstAidReports : Workspace::DiseaseReports);
    auto e = editor(kind);
    e->show();
    auto *date = e->findChild<DBDateEdit *>(column);
    QVERIFY(date);
    const QDate today = QDate::currentDate();
    // The answer is queued before the date changes, because any question comes while chooseDate
    // runs.
    Messages::answerNext(Answer(answer));
    date->chooseDate(today.addDays(days));
    // The prompt text is compared exactly, including its double space.
    QCOMPARE(Messages::texts(), asked ? QStringList{"Date is in the future!  is this correct?"} : QStringList{});
    QCOMPARE(record(kind)->value(column).toDate(), today.addDays(kept));
    QCOMPARE(date->chosenDate(), today.addDays(kept));
    // Drops a queued answer that was never used when no question came.
    Messages::resetScript();
    e->cancelButton()->click();
}

// Each save copies the organisation's name, address and work into the report, so an old
// report saved again carries the organisation as it is now.
void TstFACODEditors::organisationCopiedAtEachSave()
{
    workspace(Workspace::DiseaseReports);
    cod()->insert();
    TFrmCOD e(dm());
    e.show();
    fillRequired("COD");
    e.okButton()->click();
    QVERIFY(!e.isVisible());
    // The save gives the new report a positive COD_NBR.
    const int nbr = cod()->value("COD_NBR").toInt();
    QVERIFY(nbr > 0);
    // QString::arg fills the lowest marker first, so .arg(nbr) replaces %1 and leaves %2 for the
    // address given below.
    const QString where = QString("COD_NBR = %1 AND NAME_OF_ORG = 'Harbour Engineering Ltd' AND "
                                  "WHAT_DOES_ORG_DO = 'Marine engineering and steel fabrication' AND ORG_ADDR = '%2'")
                              .arg(nbr);
    QCOMPARE(
        db->count("CASE_OF_DISEASE", where.arg("Unit 4, Quayside Road, Eastfield, Portsmouth, Hampshire, PO3 5TR")), 1);

    // Renames the organisation and nulls several of its address columns. After the next save, the
    // report's address is expected to be "Quayside Road, Portsmouth, ".
    db->exec("UPDATE ORGANISATION SET ORG_NAME = 'Harbour Marine Ltd', PROPERTY_REFERENCE = NULL, LOCALITY = NULL, "
             "COUNTY = NULL, POSTAL_CODE = NULL");
    // The workspace is entered again before the saved report is located.
    workspace(Workspace::DiseaseReports);
    QVERIFY(cod()->locate("COD_NBR", nbr));
    TFrmCOD again(dm());
    again.show();
    // Appended to the "Fitter" job title left by fillRequired, giving "Fitter and Welder", so the
    // record has a change to save.
    typeInto(again.control("JOB_TITLE"), " and Welder");
    QVERIFY(again.saveAndClose());
    QCOMPARE(db->count("CASE_OF_DISEASE", QString("COD_NBR = %1 AND NAME_OF_ORG = 'Harbour Marine Ltd' AND "
                                                  "ORG_ADDR = 'Quayside Road, Portsmouth, ' AND "
                                                  "JOB_TITLE = 'Fitter and Welder'")
                                              .arg(nbr)),
             1);
    QVERIFY(Messages::texts().isEmpty());
}

// Creates the application and runs every test slot in TstFACODEditors.
QTEST_MAIN(TstFACODEditors)
