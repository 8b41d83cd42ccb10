// The file chooser's open dialog: where it opens, what it takes, what it remembers.
#include "choosertestutil.h"

#include <QTemporaryDir>

// Every test reads the same folder, filled once in initTestCase, and none writes to it. startDir_
// keeps the starting working directory, which cleanup restores because some tests change it.
class TstFileChooser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void firstClickChooseAndReopen();
    void cancelKeepsTextAndFocuses();
    void typedNameGetsDefaultExtension();
    void filterRememberedOnConfirmOnly();
    void iniFilterMatchesEveryCase();
    void bracketsThroughDialogAccepted();
    void goneFolderKeepsTheWholePath();

private:
    QTemporaryDir dir_;
    QString P(const QString& name) const { return dir_.filePath(name); }
    QString startDir_;
};

void TstFileChooser::initTestCase()
{
    QVERIFY(dir_.isValid());
    FillChooserFolder(dir_.path());
    startDir_ = QDir::currentPath();
}

void TstFileChooser::cleanup()
{
    QDir::setCurrent(startDir_);
}

void TstFileChooser::firstClickChooseAndReopen()
{
    Pane p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    // The working directory is set to "plain", so the "./" set by the handler resolves there.
    QDir::setCurrent(P("plain"));
    QStringList seen;
    // The handler sees the field's current file name and whether the dialog will open. It runs
    // before the dialog's folder is chosen, so the InitialDir it sets takes effect.
    p.chooser->OnBeforeDialog = [&](QString& name, bool& action) {
        seen << name << (action ? "true" : "false");
        p.chooser->SetInitialDir("./");
    };
    QVERIFY(ClickAndRun(p.chooser, [&](QFileDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Open file"));
        QCOMPARE(d->directory().absolutePath(), P("plain"));
        QCOMPARE(FilterShown(d), QString("INI Files"));
        QCOMPARE(NameBox(d)->text(), QString());
        QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
        TypeNameAndOpen(d, P("with blank.ini"));
    }));
    QCOMPARE(seen, QStringList({"", "true"}));
    // The chosen name contains a blank, so the field shows it quoted, while FileName returns it
    // without quotes. InitialDir becomes the file's folder.
    QCOMPARE(p.chooser->Text(), "\"" + P("with blank.ini") + "\"");
    QCOMPARE(p.chooser->FileName(), P("with blank.ini"));
    QCOMPARE(p.chooser->InitialDir(), dir_.path());
    // QTRY_VERIFY waits, since focus may return to the field only after the dialog has closed.
    QTRY_VERIFY(p.chooser->Edit()->hasFocus());

    // The next click opens in that file's folder with the file in the box.
    seen.clear();
    QVERIFY(ClickAndRun(p.chooser, [&](QFileDialog* d) {
        // The handler again sets "./" (plain), yet the dialog opens in the folder of the file
        // already in the field, so that file takes precedence.
        QCOMPARE(d->directory().absolutePath(), dir_.path());
        QCOMPARE(NameBox(d)->text(), QString("with blank.ini"));
        d->reject();
    }));
    QCOMPARE(seen, QStringList({P("with blank.ini"), "true"}));

    // The handler can call the dialog off.
    p.chooser->OnBeforeDialog = [](QString&, bool& action) { action = false; };
    QTest::mouseClick(p.chooser->Button(), Qt::LeftButton);
    QVERIFY(!p.chooser->ActiveDialog());
}

void TstFileChooser::cancelKeepsTextAndFocuses()
{
    Pane p;
    p.chooser->DropPaths({P("settings.ini")});
    p.before->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QVERIFY(ClickAndRun(p.chooser, [](QFileDialog* d) {
        // The name typed before Escape is dropped; the field keeps its old text and gets focus
        // back.
        NameBox(d)->setText("ignored.ini");
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    QCOMPARE(p.chooser->Text(), P("settings.ini"));
    QTRY_VERIFY(p.chooser->Edit()->hasFocus());
}

void TstFileChooser::typedNameGetsDefaultExtension()
{
    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    QVERIFY(ClickAndRun(&chooser, [](QFileDialog* d) { TypeNameAndOpen(d, "brandnew"); }));
    // A name typed without an extension gets ".INI" appended. A name that already has one, like
    // notes.txt, is kept as typed.
    QCOMPARE(chooser.FileName(), P("brandnew.INI"));
    QVERIFY(!QFileInfo::exists(P("brandnew.INI")));  // a missing file is accepted, not made
    QVERIFY(ClickAndRun(&chooser, [](QFileDialog* d) { TypeNameAndOpen(d, "notes.txt"); }));
    QCOMPARE(chooser.FileName(), P("notes.txt"));
}

void TstFileChooser::filterRememberedOnConfirmOnly()
{
    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    const QStringList filters = TFilenameEdit::NameFilters();
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        // Filter 1 is "All Files". Because it is confirmed with Open, the next dialog opens with
        // it.
        d->selectNameFilter(filters.at(1));
        TypeNameAndOpen(d, "notes.txt");
    }));
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        QCOMPARE(FilterShown(d), QString("All Files"));
        // Choosing a filter and then cancelling is not remembered: the third dialog still shows
        // "All Files".
        d->selectNameFilter(filters.at(0));
        d->reject();
    }));
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        QCOMPARE(FilterShown(d), QString("All Files"));
        d->reject();
    }));
}

void TstFileChooser::iniFilterMatchesEveryCase()
{
    // The pattern itself matches every letter case, even read case-sensitively
    // (as a platform dialog would).
    const QString filter = TFilenameEdit::NameFilters().first();
    // The pattern is the text between the first "(" and the last character, assuming the filter
    // ends with ")".
    const QString pattern = filter.mid(filter.indexOf('(') + 1).chopped(1);
    const QRegularExpression strict = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    for (const char* name : {"settings.ini", "Mixed.Ini", "UPPER.INI", "x.iNi"})
        QVERIFY2(strict.match(name).hasMatch(), name);
    // An extension of exactly "ini" is required, so "ini", "a.ini.bak" and "a.inix" do not match.
    for (const char* name : {"notes.txt", "ini", "a.ini.bak", "a.inix"}) QVERIFY2(!strict.match(name).hasMatch(), name);

    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        const QStringList ini = {"Mixed.Ini",    "UPPER.INI", "a[1].ini",      "plain",
                                 "settings.ini", "sub dir",   "with blank.ini"};
        // Under the INI filter the listing holds the matching files and the folders, but not
        // notes.txt. QTRY waits for the dialog's folder scan to finish.
        QTRY_COMPARE(Listed(d), ini);
        d->selectNameFilter(TFilenameEdit::NameFilters().at(1));
        QTRY_VERIFY(Listed(d).contains("notes.txt"));
        d->reject();
    }));
}

void TstFileChooser::bracketsThroughDialogAccepted()
{
    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    QVERIFY(ClickAndRun(&chooser, [](QFileDialog* d) { TypeNameAndOpen(d, "a[1].ini"); }));
    // No blank is in the name, so it is shown unquoted even with brackets.
    QCOMPARE(chooser.Text(), P("a[1].ini"));
    QCOMPARE(chooser.FileName(), P("a[1].ini"));
    // That name fails the check, so the dialog keeps its own last file name.
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        QCOMPARE(d->directory().absolutePath(), dir_.path());
        QCOMPARE(NameBox(d)->text(), QString("a[1].ini"));
        d->reject();
    }));
}

void TstFileChooser::goneFolderKeepsTheWholePath()
{
    // The folder of the path in the field is gone: the dialog opens in its
    // nearest existing parent with the whole path as the name, so that Open
    // does not take a file of the same name from another folder.
    Pane p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QDir::setCurrent(dir_.path());
    const QString gone = P("gone/deeper/settings.ini");
    // The field holds the missing path; P makes it absolute under dir_, the nearest existing
    // parent.
    p.chooser->SetText(gone);
    QVERIFY(ClickAndRun(p.chooser, [&](QFileDialog* d) {
        QCOMPARE(d->directory().absolutePath(), dir_.path());
        QCOMPARE(NameBox(d)->text(), gone);
        d->reject();
    }));
}

QTEST_MAIN(TstFileChooser)
#include "tst_filechooser.moc"
