/*
 * Drives the first aid (FA) and case of disease (COD) editors end to end against a live database
 * through the TstFACODEditors fixture. Each test opens the matching workspace, puts the record
 * dataset into Insert or onto a stored row, builds the editor and works it through its widgets and
 * actions. It then checks the dataset state, rows counted in the database, the Messages log, and
 * what the fixture captured in m_preset, m_printed and m_texts. A modal window cannot be handled
 * after the call that opens it, because that call blocks in the window's event loop. So each test
 * schedules the handler first, through a zero timer or onNextModal, and only then triggers the
 * window.
 */
#include "FacodEditorsTest.h"

// Create Action saves the new record first and raises the action against it; the list then
// shows it, and a double-click opens it. A record that cannot be saved raises none.
void TstFACODEditors::createAction_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fromTab"); // the Actions tab's button, or the toolbar's command
    QTest::newRow("first aid, toolbar") << "FA" << false;
    QTest::newRow("first aid, Actions tab") << "FA" << true;
    QTest::newRow("case of disease, toolbar") << "COD" << false;
    QTest::newRow("case of disease, Actions tab") << "COD" << true;
}

void TstFACODEditors::createAction()
{
    QFETCH(QString, kind);
    QFETCH(bool, fromTab);
    // The workspace is picked by kind, so that record(kind) is the open dataset this editor edits.
    workspace(kind == "FA" ? Workspace::FirstAidReports : Workspace::DiseaseReports);
    Dataset *ds = record(kind);
    const QString key = kind + "_NBR";
    // The count is taken before anything runs, so the refused attempt can be shown to have added
    // no action row.
    const int actions = db->count("ACTION_LIST");
    // The record is left unsaved in Insert, so Create Action has to save it before it can raise
    // anything.
    ds->insert();
    auto e = editor(kind);
    e->show();
    // The action list part is found by type on the editor; the test relies on there being one.
    auto *part = e->findChild<ActionListPart *>();
    QVERIFY(part);
    // Both ways of raising an action go through this lambda, so each data row runs the same
    // checks. For the tab path, the Actions page is made current before its button is clicked, as
    // a user would do it.
    auto raise = [&] {
        if (fromTab) {
            e->tabs()->setCurrentWidget(part->page());
            part->createButton()->click();
        } else {
            part->command()->trigger();
        }
    };

    // Without a person the record is not saved: no action.
    fillRequired(kind);
    // Every required field is filled first and then only the person is cleared, so this field is
    // the one reason the save fails.
    ds->setValue("PERSON_NAME", QVariant());
    bool opened = false;
    // The zero timer is queued before raise(). If an action window opened, the timer would fire
    // inside its modal loop, set opened and close it. With no window, the timer stays pending
    // until the processEvents call below.
    QTimer::singleShot(0, this, [&opened] {
        if (QWidget *w = QApplication::activeModalWidget(); w && qobject_cast<TFrmAction *>(w)) {
            opened = true;
            w->close();
        }
    });
    raise();
    QVERIFY(!opened);
    // The only message is the refusal of the save, so no action window and no other error came
    // with it.
    QCOMPARE(Messages::texts(), QStringList{"Field 'Persons Name' must have a value"});
    // The dataset is still in Insert: the refused save left the new record as typed.
    QCOMPARE(ds->state(), Dataset::State::Insert);
    QCOMPARE(db->count("ACTION_LIST"), actions);
    // This lets the pending timer fire now. Otherwise it could run inside the action window that
    // the second raise() opens and close that window.
    QCoreApplication::processEvents();

    Messages::clearLog();
    ds->setValue("PERSON_NAME", ann);
    // fillNextAction is called before raise(), so whatever it sets up for the coming action window
    // is in place when the window opens.
    fillNextAction();
    raise();
    // Browse shows that the record was saved first, as part of raising the action.
    QCOMPARE(ds->state(), Dataset::State::Browse);
    const QString nbr = ds->value(key).toString();
    // The save gave the record a key above zero, and every later check is built from that key.
    QVERIFY(nbr.toInt() > 0);
    // For an FA record numbered 12 this gives "FA: First Aid No. 12"; for COD 7 it gives "COD:
    // COD/F2508A No. 7".
    const QString description = kind == "FA" ? "FA: First Aid No. " + nbr : "COD: COD/F2508A No. " + nbr;
    // The preset names the record type, the FA number or an empty string, the COD number or an
    // empty string, and the description. For COD 7 that is {"COD", "", "7", "COD: COD/F2508A No.
    // 7"}.
    QCOMPARE(m_preset, (QStringList{kind, kind == "FA" ? nbr : "", kind == "COD" ? nbr : "", description}));
    // Exactly one stored action must match the record type, the key column and the description
    // together.
    QCOMPARE(db->count("ACTION_LIST", QString("ASSOCIATED_RECORD_TYPE = '%1' AND %2 = %3 AND "
                                              "ACTION_DESCRIPTION = '%4'")
                                          .arg(kind, key, nbr, description)),
             1);
    Dataset *list = part->list();
    // The part's list has been read again and holds just the new action.
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->value("ACTION_DESCRIPTION").toString(), description);

    // The row double-clicked opens that action.
    e->tabs()->setCurrentWidget(part->page());
    QString openedAction;
    // The handler is queued before the double-click. It reads the action dataset's current row
    // from inside the window that the click opens.
    onNextModal([&](QWidget *w) {
        openedAction = dm().pFIBDataSetAction->value("ACTION_DESCRIPTION").toString();
        w->close();
    });
    // Row 0 is the only row, so this is the action raised above.
    doubleClickRow(part->grid(), 0);
    QCOMPARE(openedAction, description);
    e->close();
    // No message came out of the whole successful path, including closing the editor.
    QVERIFY(Messages::texts().isEmpty());
}

// Print and Preview name the record's report for the printer or the screen, over the record's
// action list read whole, whatever the filter showed and whether or not the list was open.
void TstFACODEditors::printAndPreview_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("first aid") << "FA";
    QTest::newRow("case of disease") << "COD";
}

void TstFACODEditors::printAndPreview()
{
    QFETCH(QString, kind);
    workspace(kind == "FA" ? Workspace::FirstAidReports : Workspace::DiseaseReports);
    Dataset *ds = record(kind);
    const QString key = kind + "_NBR";
    // The key of the record that is current when the workspace opens; the two actions below are
    // tied to it.
    const int nbr = ds->value(key).toInt();
    // Two actions with different statuses, so that the "Complete" filter shows one of them and the
    // whole list shows two.
    for (const char *status : {"Complete", "Not Started"})
        db->exec(QString("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, "
                         "OWNER_NAME, STATUS, ASSOCIATED_RECORD_TYPE, %1) VALUES ('Training', 'Follow up', 'x', "
                         "'Sarah Jane Collins', :S, :T, :N)")
                     .arg(key),
                 {{"S", status}, {"T", kind}, {"N", nbr}});
    auto e = editor(kind);
    e->show();
    auto *part = e->findChild<ActionListPart *>();
    Dataset *list = part->list();
    // The list has not been read yet. The first print shows whether the report reads it anyway.
    QVERIFY(!list->isOpen());
    QStringList runs;
    // The report runner is replaced by a recorder. Each run is logged as report/device/filter
    // index/row count, with -1 when the list is closed.
    WindowTable::setReportRunner([&](QWidget *parent, const QString &report, const QString &device) {
        // Reports must be run with the editor as their parent.
        QCOMPARE(parent, e.get());
        runs << QStringList{report, device, QString::number(part->filter()->itemIndex()),
                            QString::number(list->isOpen() ? list->rowCount() : -1)}
                    .join('/');
    });
    // Print comes before the Actions tab is ever shown, while the list is still closed.
    e->printAction()->trigger();
    e->tabs()->setCurrentWidget(part->page());
    part->filter()->clickItem(2); // "Complete"
    // The filter now hides the "Not Started" action.
    QCOMPARE(list->rowCount(), 1);
    e->previewAction()->trigger();
    const QString report = kind == "FA" ? "ppReportFA" : "ppReportCOD";
    // Both runs show filter index 0 and two rows. Printing opened the list whole, and preview
    // cleared the "Complete" filter before it ran.
    QCOMPARE(runs, (QStringList{report + "/Printer/0/2", report + "/Screen/0/2"}));
    // After the preview the list stays whole; the filter the user picked is not brought back.
    QCOMPARE(list->rowCount(), 2);
    e->close();
    QVERIFY(Messages::texts().isEmpty());
}

// An officer records a first aid treatment through the boxes, raises an action, prints it,
// changes it, prints again, and deletes it once its action is gone.
void TstFACODEditors::firstAidFromStartToEnd()
{
    workspace(Workspace::FirstAidReports);
    // The report module is handed to renderReports, so the prints below are read back from
    // m_printed and m_texts.
    TRMod rm(dm());
    renderReports(rm);
    fa()->insert();
    TFrmFA e(dm());
    e.show();
    const QDate day = QDate::currentDate().addDays(-1);
    e.incidentDate()->chooseDate(day);
    e.control<DBTimeEdit>("INCIDENT_TIME")->setTime(QTime(10, 30));
    typeInto(e.control("INJURY_OR_CONDITION"), "Cut to the left palm from sheet metal");
    typeInto(e.control("TREATMENT"), "Cleaned and closed with adhesive strips");
    choose(e.careProviderBox(), "Sarah Jane Collins");
    choose(e.ambulanceBox(), "Yes");
    typeInto(e.control(TFrmFA::kHospital), "Queen Alexandra Hospital, Cosham");
    choose(e.personBox(), ann);
    typeInto(e.control("ANY_OTHER_INFORMATION"), "Gloves issued were worn through");
    // Saving from the editor's own action, not through the dataset, must take the record to
    // Browse.
    e.saveAction()->trigger();
    QCOMPARE(fa()->state(), Dataset::State::Browse);
    const QString nbr = fa()->value("FA_NBR").toString();
    // The number box shows the key the save gave the record.
    QCOMPARE(e.findChild<QLineEdit *>("FA_NBR")->text(), nbr);
    fillNextAction();
    // The action is raised from the editor's command, so the print below includes it.
    e.actions()->command()->trigger();

    e.printAction()->trigger();
    QCOMPARE(m_printed, QStringList{"ppReportFA"});
    const QString text = m_texts.last();
    // The address, telephone, job title, department and employee number were never typed. They
    // must have come into the report from choosing the person.
    for (const QString &s :
         {QString("Treatment No. ") + nbr, day.toString("dd MMM yyyy"), QString("10:30"), ann.simplified(),
          QString("1 High St, Leeds, LS1 1AA"), QString("0113 1"), QString("Fitter"), QString("Workshop"),
          QString("E1"), QString("Cut to the left palm from sheet metal"),
          QString("Cleaned and closed with adhesive strips"), QString("Sarah Jane Collins"),
          QString("Queen Alexandra Hospital, Cosham"), QString("Gloves issued were worn through"),
          QString("FA: First Aid No. ") + nbr})
        QVERIFY2(text.contains(s), qPrintable(s + "\n---\n" + text));

    // Changed and previewed: the report shows the change.
    typeInto(e.control("TREATMENT"), "; reviewed next day");
    e.saveAction()->trigger();
    // The preview renders again and shows the saved change.
    e.previewAction()->trigger();
    QVERIFY2(m_texts.last().contains("Cleaned and closed with adhesive strips; reviewed next day"),
             qPrintable(m_texts.last()));

    // Deleting asks; a treatment with an action stays until the action is gone.
    const QString question = "Are you sure you want to delete First Aid No. " + nbr + " ?";
    Messages::answerNext(Answer::No);
    e.deleteAction()->trigger();
    QCOMPARE(Messages::texts(), QStringList{question});
    // Answering No leaves the row in place.
    QCOMPARE(db->count("FIRST_AID_TREATMENT", "FA_NBR = " + nbr), 1);
    Messages::clearLog();
    Messages::answerNext(Answer::Yes);
    // With Yes the delete is still refused, because the action raised above refers to this record.
    e.deleteAction()->trigger();
    QCOMPARE(Messages::texts().last(),
             QString("Master Record must be saved or if attempting deletion Record is in use - Deletion not possible"));
    QCOMPARE(db->count("FIRST_AID_TREATMENT", "FA_NBR = " + nbr), 1);
    // The action is removed straight in the database, so the third attempt can succeed.
    db->exec("DELETE FROM ACTION_LIST WHERE FA_NBR = " + nbr);
    Messages::clearLog();
    Messages::answerNext(Answer::Yes);
    e.deleteAction()->trigger();
    QCOMPARE(Messages::texts(), QStringList{question});
    QCOMPARE(db->count("FIRST_AID_TREATMENT", "FA_NBR = " + nbr), 0);
    e.close();
    QVERIFY(!e.isVisible());
}

// The same for a case of disease: the statutory form printed shows what was typed and the
// organisation the report was saved with.
void TstFACODEditors::diseaseReportFromStartToEnd()
{
    workspace(Workspace::DiseaseReports);
    TRMod rm(dm());
    renderReports(rm);
    cod()->insert();
    TFrmCOD e(dm());
    e.show();
    choose(e.authorBox(), "Sarah Jane Collins");
    choose(e.control<DBComboBox>(TFrmCOD::kWorksHere), "No");
    typeInto(e.control(TFrmCOD::kWhereTheyWork), "Fratton depot");
    // Key clicks go to the focused widget of the active window, so the editor must be active
    // before typing.
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.personBox()->setFocus();
    // Only the start of the name is typed; the Tab below takes the completed name.
    typeInto(e.personBox(), "ann");
    QTest::keyClick(e.personBox()->lineEdit(), Qt::Key_Tab); // leaving the box takes the name completed
    QCOMPARE(cod()->value("PERSON_NAME").toString(), ann);
    choose(e.control<DBComboBox>(TFrmCOD::kAffectedPerson), "on a training scheme");
    typeInto(e.control(TFrmCOD::kDetails), "Second year apprentice");
    typeInto(e.control("DESCRIBE_WK_THAT_LED_TO_DISEASE"), "Daily wet work with soluble cutting oils");
    typeInto(e.control("DISEASE_REPORTING"), "Occupational dermatitis, both hands");
    e.control<DBDateEdit>("DR_STATEMENT_DATE")->chooseDate(QDate::currentDate().addDays(-3));
    typeInto(e.control("DR_NAME_AND_ADDR"), "Dr R. Patel, Fratton Surgery");
    // saveAndClose returns true only when the record was saved and the window closed.
    QVERIFY(e.saveAndClose());
    const QString nbr = cod()->value("COD_NBR").toString();
    // The job title was never typed. It comes from the person chosen as author.
    QCOMPARE(cod()->value("AUTHOR_JOB_TITLE").toString(), QString("Health and Safety Manager"));
    // The date of birth comes from the chosen person's record, thirty years before today.
    QCOMPARE(cod()->value("DOB").toDate(), QDate::currentDate().addYears(-30));

    // A second editor, on the record that is still current, raises the action and prints, with
    // nothing typed.
    TFrmCOD again(dm());
    again.show();
    fillNextAction();
    again.actions()->command()->trigger();
    again.printAction()->trigger();
    QCOMPARE(m_printed, QStringList{"ppReportCOD"});
    const QString text = m_texts.last();
    // The organisation's name is in the form even though nobody typed it in this test.
    for (const QString &s :
         {QString("Our Reference No. ") + nbr, QString("Sarah Jane Collins"), QString("Harbour Engineering Ltd"),
          QString("Fratton depot"), ann.simplified(), QString("Fitter"), QString("on a training scheme"),
          QString("Second year apprentice"), QString("Occupational dermatitis, both hands"),
          QString("Dr R. Patel, Fratton Surgery"), QString("Daily wet work with soluble cutting oils"),
          QString("COD: COD/F2508A No. ") + nbr})
        QVERIFY2(text.contains(s), qPrintable(s + "\n---\n" + text));

    // The actions go first, because a record that still has an action refuses to be deleted.
    db->exec("DELETE FROM ACTION_LIST WHERE COD_NBR = " + nbr);
    Messages::answerNext(Answer::Yes);
    again.deleteAction()->trigger();
    QCOMPARE(Messages::texts(), QStringList{"Are you sure you want to delete Disease Report No. " + nbr + " ?"});
    QCOMPARE(db->count("CASE_OF_DISEASE", "COD_NBR = " + nbr), 0);
    again.close();
}

// The main window's first aid and disease workspaces open the editors with Edit, Insert and
// a double-click in the list.
void TstFACODEditors::workspacesOpenTheEditors_data()
{
    QTest::addColumn<Workspace::Code>("code");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<QString>("preset"); // column preset on a new record, and its value
    QTest::addColumn<QString>("value");
    // First aid starts a new record with AMBULANCE_REQUIRED set to "No", and a disease report
    // starts one with REPORT_DATE set to today. The date is held in ISO form so it can be compared
    // as text.
    QTest::newRow("first aid") << Workspace::FirstAidReports << "FA"
                               << "TFrmFA"
                               << "AMBULANCE_REQUIRED"
                               << "No";
    QTest::newRow("case of disease") << Workspace::DiseaseReports << "COD"
                                     << "TFrmCOD"
                                     << "REPORT_DATE" << QDate::currentDate().toString(Qt::ISODate);
}

void TstFACODEditors::workspacesOpenTheEditors()
{
    QFETCH(Workspace::Code, code);
    QFETCH(QString, kind);
    QFETCH(QString, windowClass);
    QFETCH(QString, preset);
    QFETCH(QString, value);
    // The window opens the database used last at start: none, it works on this one.
    QSettings(SettingsNames::Organisation, SettingsNames::Crv).clear();
    editortest::MainWindow main(dm());
    TFrmMain &w = main.w;
    // The main window starts asynchronously, so the test waits until it reaches Home.
    QTRY_COMPARE(w.currentWorkspace(), Workspace::Home);
    w.SwitchWorkspace(code);
    // Lets the switch finish opening the workspace's lists before the current list is checked.
    QCoreApplication::processEvents();
    Dataset *ds = record(kind);
    QCOMPARE(w.currentList(), ds);
    QVERIFY(ds->rowCount() >= 1);
    // First aid needs two rows so that the last and first rows, opened below, are different
    // records.
    if (kind == "FA") QVERIFY(ds->rowCount() >= 2);

    QStringList seen;
    // Each call queues one handler for the next modal editor. The handler records
    // class/state/key/preset value, with dates written in ISO form. With cancel it clicks Cancel
    // so that an inserted record is thrown away; otherwise it just closes the window.
    auto closeNext = [&](bool cancel) {
        onNextModal([&, cancel](QWidget *m) {
            const QString v = ds->value(preset).typeId() == QMetaType::QDate
                                  ? ds->value(preset).toDate().toString(Qt::ISODate)
                                  : ds->value(preset).toString();
            seen << QStringList{QString::fromLatin1(m->metaObject()->className()), stateText(ds),
                                ds->value(kind + "_NBR").toString(), v}
                        .join('/');
            auto *e = qobject_cast<TFrmEditorBase *>(m);
            if (e && cancel)
                e->cancelButton()->click();
            else
                m->close();
        });
    };
    // The last row is made current, so Edit opens it and the double-click on row 0 then visibly
    // moves to the first.
    ds->setCurrentRow(ds->rowCount() - 1);
    const QString last = ds->value(kind + "_NBR").toString();
    closeNext(false);
    w.RzToolButtonEdit->trigger();
    const int rows = ds->rowCount();
    closeNext(true);
    w.RzToolButtonInsert->trigger();
    QCOMPARE(ds->state(), Dataset::State::Browse);
    QCOMPARE(ds->rowCount(), rows);
    closeNext(false);
    doubleClickRow(w.panel(code)->grid(), 0);
    const QString first = ds->value(kind + "_NBR").toString();
    // The state is seen as its number in text, as stateText gives it, so the expected strings are
    // built the same way.
    const QString browse = QString::number(int(Dataset::State::Browse));
    const QString stored = [&] {
        const QVariant v = ds->value(preset);
        return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
    }();
    QCOMPARE(seen.size(), 3);
    // Only the start is fixed, because the preset column of a stored record holds whatever it
    // held.
    QVERIFY2(seen.at(0).startsWith(windowClass + "/" + browse + "/" + last + "/"), qPrintable(seen.at(0)));
    // A new record has no key yet, which gives the empty field between the slashes, and it carries
    // the preset default.
    QCOMPARE(seen.at(1), windowClass + "/" + QString::number(int(Dataset::State::Insert)) + "//" + value);
    // The double-click made row 0 current, so its key and stored preset value are expected.
    QCOMPARE(seen.at(2), windowClass + "/" + browse + "/" + first + "/" + stored);
    QVERIFY(Messages::texts().isEmpty());
    w.close();
}

// An action's "..." opens the first aid or disease editor on the record it was raised
// against, also from the actions workspace, which has not opened that record's list; no
// further action can be raised from there.
void TstFACODEditors::actionOpensItsRecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FA") << "FA";
    QTest::newRow("COD") << "COD";
}

void TstFACODEditors::actionOpensItsRecord()
{
    QFETCH(QString, kind);
    const QString key = kind + "_NBR";
    const QString table = kind == "FA" ? "FIRST_AID_TREATMENT" : "CASE_OF_DISEASE";
    // The smallest key picks a record that is sure to exist in the table.
    const int nbr = db->scalar(QString("SELECT MIN(%1) FROM %2").arg(key, table)).toInt();
    db->exec(QString("INSERT INTO ACTION_LIST (ACTION_CATEGORY, ACTION_DESCRIPTION, ACTION_TO_BE_TAKEN, OWNER_NAME, "
                     "STATUS, ASSOCIATED_RECORD_TYPE, %1) VALUES ('Training', 'Raised here', 'x', "
                     "'Sarah Jane Collins', 'Not Started', :T, :N)")
                 .arg(key),
             {{"T", kind}, {"N", nbr}});
    workspace(Workspace::Actions);
    // The Actions workspace has not opened the record's own list, which is the case under test.
    QVERIFY(!record(kind)->isOpen());
    // Locating the new action makes it the current row that the action editor shows.
    QVERIFY(dm().pFIBDataSetAction->locate("ACTION_DESCRIPTION", "Raised here"));
    TFrmAction a(dm());
    a.show();
    QCOMPARE(a.recordIdentifier()->text(), QString::number(nbr));
    QVERIFY(a.openRecordButton()->isEnabled());
    QStringList seen;
    // Inside the opened editor this records the class, the current key, whether Create Action is
    // enabled and whether the person box has items.
    onNextModal([&](QWidget *w) {
        auto *e = qobject_cast<TFrmEditorBase *>(w);
        QVERIFY(e);
        seen << QString::fromLatin1(w->metaObject()->className()) << record(kind)->value(key).toString()
             << QString::number(e->findChild<ActionListPart *>()->command()->isEnabled());
        // The lists the editor offers are there: the names of the personnel.
        seen << QString::number(e->findChild<DBComboBox *>("PERSON_NAME")->count() > 0);
        w->close();
    });
    a.openRecordButton()->click();
    // "0": no further action can be raised from an editor opened this way. "1": its person list
    // was loaded anyway.
    QCOMPARE(seen, (QStringList{"TFrm" + kind, QString::number(nbr), "0", "1"}));
    a.close();
    QVERIFY(Messages::texts().isEmpty());
}

// The patient's answer to sharing with safety representatives, asked beside their details.
void TstFACODEditors::consentOfThePatient()
{
    workspace(Workspace::FirstAidReports);
    fa()->insert();
    TFrmFA e(dm());
    e.show();
    fillRequired("FA");
    auto *box = e.control<DBComboBox>(TFrmFA::kConsent);
    QVERIFY(box && box->isVisibleTo(&e));
    // A new record starts with no answer chosen.
    QCOMPARE(box->currentText(), QString());
    choose(box, "Yes");
    // A screenshot is saved only when CRV_SHOT_DIR names a directory.
    if (qEnvironmentVariableIsSet("CRV_SHOT_DIR"))
        e.grab().save(QDir(qEnvironmentVariable("CRV_SHOT_DIR")).filePath("first-aid-consent.png"));
    e.saveAction()->trigger();
    QCOMPARE(fa()->state(), Dataset::State::Browse);
    // The chosen answer is stored on the saved row.
    QCOMPARE(db->count("FIRST_AID_TREATMENT",
                       QStringLiteral("FA_NBR = %1 AND CONSENT_SAFETY_REPS = 'Yes'").arg(fa()->value("FA_NBR").toInt())),
             1);
    e.close();
}
