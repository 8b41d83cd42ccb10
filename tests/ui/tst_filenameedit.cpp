// The file chooser field: its text, file name rules and drops.
#include "choosertestutil.h"

#include <QTemporaryDir>

// One folder, filled once in initTestCase, serves every test. cleanup restores the working
// directory saved in startDir_.
class TstFilenameEdit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fieldAndButton();
    void readOnlyButSelectable();
    void noAutoSelect();
    void fileName_data();
    void fileName();
    void initialDir();
    void dropFirstLocalFile();
    void dropRefused_data();
    void dropRefused();
    void dragEnterOnlyForLocalFiles();

private:
    QTemporaryDir dir_;
    QString P(const QString& name) const { return dir_.filePath(name); }
    QString startDir_;
};

void TstFilenameEdit::initTestCase()
{
    QVERIFY(dir_.isValid());
    FillChooserFolder(dir_.path());
    startDir_ = QDir::currentPath();
}

void TstFilenameEdit::cleanup()
{
    QDir::setCurrent(startDir_);
}

void TstFilenameEdit::fieldAndButton()
{
    Pane p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.window));
    QLineEdit* edit = p.chooser->Edit();
    QToolButton* button = p.chooser->Button();
    // The 21-pixel button sits inside the edit, at the right end of the field.
    QCOMPARE(p.chooser->sizeHint(), QSize(234, 21));
    QCOMPARE(button->parentWidget(), edit);
    QCOMPARE(button->width(), 21);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->geometry().right() < edit->width());
    QVERIFY(button->geometry().top() > 0 && button->geometry().bottom() < edit->height() - 1);
    QVERIFY(!button->icon().isNull());
    QVERIFY(edit->isReadOnly());
    // The right text margin of 23 is the 21-pixel button plus 2 pixels, so text stops short of the
    // button.
    QCOMPARE(edit->textMargins().right(), 23);
    // The field's background is silver where the text would go.
    const QImage image = edit->grab().toImage();
    // The sample point, 4 pixels left of the button, lies in the text area, not on the button.
    QCOMPARE(image.pixelColor(button->x() - 4, image.height() / 2), QColor(0xC0, 0xC0, 0xC0));
}

void TstFilenameEdit::readOnlyButSelectable()
{
    Pane p;
    p.chooser->DropPaths({P("settings.ini")});
    const QString shown = p.chooser->Text();
    QLineEdit* edit = p.chooser->Edit();
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QApplication::clipboard()->setText("pasted");
    // The field is read-only, so none of these keys (typing, paste, Backspace, Return, Escape,
    // Alt+Down, F4 or Space) changes the text or opens the dialog.
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_F4);
    QTest::keyClick(edit, Qt::Key_Space);
    QVERIFY(!p.chooser->ActiveDialog());
    // Select-all works and Cut leaves the text in place, yet Copy puts the whole text on the
    // clipboard.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(p.chooser->Text(), shown);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), shown);
}

void TstFilenameEdit::noAutoSelect()
{
    Pane p;
    p.chooser->DropPaths({P("settings.ini")});
    p.before->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    // Unlike TEditN, this field does not select its text when entered by Tab.
    QTest::keyClick(p.before, Qt::Key_Tab);
    QVERIFY(p.chooser->Edit()->hasFocus());
    QVERIFY(!p.chooser->Edit()->hasSelectedText());
}

void TstFilenameEdit::fileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    // Rows show how FileName parses Text. Quoted text runs up to the closing quote, and anything
    // after it is ignored. Unquoted text is taken whole when it names an existing file; otherwise
    // it stops at the first blank, so "/nowhere/a b.ini" gives "/nowhere/a". Leading blanks are
    // dropped and case is kept.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain path") << P("settings.ini") << P("settings.ini");
    QTest::newRow("existing file with a blank") << P("with blank.ini") << P("with blank.ini");
    QTest::newRow("quoted") << "\"" + P("with blank.ini") + "\"" << P("with blank.ini");
    QTest::newRow("missing file with a blank") << "/nowhere/a b.ini"
                                               << "/nowhere/a";
    QTest::newRow("quoted missing") << "\"/nowhere/a b.ini\" x"
                                    << "/nowhere/a b.ini";
    QTest::newRow("leading blanks") << "   /x/y.ini"
                                    << "/x/y.ini";
    QTest::newRow("case kept") << "/Home/Me/Settings.INI"
                               << "/Home/Me/Settings.INI";
}

void TstFilenameEdit::fileName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    TFilenameEdit chooser;
    chooser.SetText(text);
    // Text returns exactly what was set; only FileName does the parsing.
    QCOMPARE(chooser.Text(), text);
    QCOMPARE(chooser.FileName(), name);
}

void TstFilenameEdit::initialDir()
{
    TFilenameEdit chooser;
    struct Case {
        const char* in;
        const char* out;
    };
    // A trailing slash is dropped except for the root, and "./" comes back as ".".
    for (const Case& c : {Case{"./", "."}, Case{"/", "/"}, Case{"/tmp/", "/tmp"}, Case{"/tmp", "/tmp"}}) {
        chooser.SetInitialDir(c.in);
        QCOMPARE(chooser.InitialDir(), QString(c.out));
    }
}

void TstFilenameEdit::dropFirstLocalFile()
{
    TFilenameEdit chooser;
    bool accepted = false;
    // Drop returns the error message the chooser shows, and an empty string means none. Of the
    // three files, only the first is taken.
    QCOMPARE(Drop(&chooser,
                  {QUrl::fromLocalFile(P("settings.ini")), QUrl::fromLocalFile(P("Mixed.Ini")),
                   QUrl::fromLocalFile(P("UPPER.INI"))},
                  Qt::CopyAction | Qt::MoveAction, &accepted),
             QString());
    QVERIFY(accepted);
    QCOMPARE(chooser.Text(), P("settings.ini"));
    QCOMPARE(chooser.FileName(), P("settings.ini"));

    // A blank: shown in quotes, read back without.
    QCOMPARE(Drop(&chooser, {QUrl::fromLocalFile(P("with blank.ini"))}), QString());
    QCOMPARE(chooser.Text(), "\"" + P("with blank.ini") + "\"");
    QCOMPARE(chooser.FileName(), P("with blank.ini"));

    // A folder is taken like a file.
    QCOMPARE(Drop(&chooser, {QUrl::fromLocalFile(P("sub dir"))}), QString());
    QCOMPARE(chooser.FileName(), P("sub dir"));

    // What is not a local file is passed over; nothing local: nothing happens.
    QCOMPARE(Drop(&chooser, {QUrl("https://example.org/x.ini"), QUrl::fromLocalFile(P("UPPER.INI"))}), QString());
    QCOMPARE(chooser.Text(), P("UPPER.INI"));
    QCOMPARE(Drop(&chooser, {QUrl("https://example.org/x.ini")}, Qt::CopyAction, &accepted), QString());
    QVERIFY(!accepted);
    QCOMPARE(chooser.Text(), P("UPPER.INI"));

    // Only a move offered: refused, so the file manager deletes nothing.
    QCOMPARE(Drop(&chooser, {QUrl::fromLocalFile(P("settings.ini"))}, Qt::MoveAction, &accepted), QString());
    QVERIFY(!accepted);
    QCOMPARE(chooser.Text(), P("UPPER.INI"));

    // Neither an empty list nor an empty path changes the text.
    chooser.DropPaths({});
    chooser.DropPaths({QString()});
    QCOMPARE(chooser.Text(), P("UPPER.INI"));
}

void TstFilenameEdit::dropRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("brackets") << P("a[1].ini");
    QTest::newRow("bar") << "/tmp/a|b.ini";
    QTest::newRow("angle") << "/tmp/<b>.ini";
    // The "too long" path is "/" plus 254 characters, 255 in all.
    QTest::newRow("too long") << "/" + QString(254, QChar('x'));
}

void TstFilenameEdit::dropRefused()
{
    QFETCH(QString, path);
    TFilenameEdit chooser;
    chooser.DropPaths({P("settings.ini")});
    bool accepted = true;
    // The refusal message quotes the path as given. Neither the accepted flag nor the text
    // changes, and the next drop is taken normally, so a refusal leaves no state behind.
    QCOMPARE(Drop(&chooser, {QUrl::fromLocalFile(path)}, Qt::CopyAction, &accepted), "Invalid file name - " + path);
    QVERIFY(!accepted);
    QCOMPARE(chooser.Text(), P("settings.ini"));
    // The next drop is taken as usual.
    QCOMPARE(Drop(&chooser, {QUrl::fromLocalFile(P("UPPER.INI"))}, Qt::CopyAction, &accepted), QString());
    QVERIFY(accepted);
    QCOMPARE(chooser.Text(), P("UPPER.INI"));
}

void TstFilenameEdit::dragEnterOnlyForLocalFiles()
{
    TFilenameEdit chooser;
    struct Case {
        QList<QUrl> urls;
        Qt::DropActions actions;
        bool accepted;
    };
    const Case cases[] = {
        {{QUrl::fromLocalFile(P("settings.ini"))}, Qt::CopyAction, true},
        {{QUrl::fromLocalFile(P("settings.ini"))}, Qt::MoveAction | Qt::LinkAction, true},
        {{QUrl::fromLocalFile(P("settings.ini"))}, Qt::MoveAction, false},
        {{QUrl("https://example.org/a.ini")}, Qt::CopyAction, false},
        {{}, Qt::CopyAction, false},
    };
    for (const Case& c : cases) {
        // The event does not own the mime data, so unique_ptr frees it after each case.
        std::unique_ptr<QMimeData> data(Urls(c.urls));
        QDragEnterEvent enter(QPoint(5, 5), c.actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chooser, &enter);
        // Acceptance counts only if the action chosen is not a move. With Move|Link offered, Link
        // is chosen; with Move alone, or no local file, the enter is refused.
        QCOMPARE(enter.isAccepted() && enter.dropAction() != Qt::MoveAction, c.accepted);
    }
}

QTEST_MAIN(TstFilenameEdit)
#include "tst_filenameedit.moc"
