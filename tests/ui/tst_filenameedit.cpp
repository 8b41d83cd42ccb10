#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include "dialogs/filenameedit.h"
#include "base/errors.h"

namespace {

// A window with a button before the chooser, as in the favorites pane.
struct Pane {
    QWidget window;
    QPushButton* before = new QPushButton("before", &window);
    TFilenameEdit* chooser = new TFilenameEdit(&window);
    Pane()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(chooser);
        window.resize(300, 80);
        window.show();
        window.activateWindow();
    }
};

// Clicks the chooser's button and plays `steps` on the open dialog from
// inside its modal loop. A dialog the steps leave open is rejected and the
// run fails.
bool ClickAndRun(TFilenameEdit* chooser, std::function<void(QFileDialog*)> steps)
{
    bool played = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* dialog = chooser->ActiveDialog();
        if (played || !dialog || !dialog->isVisible())
            return;
        played = true;
        steps(dialog);
    });
    bool leftOpen = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QFileDialog* dialog = chooser->ActiveDialog()) {
            leftOpen = true;
            dialog->reject();
        }
    });
    poll.start();
    watchdog.start(5000);
    QTest::mouseClick(chooser->Button(), Qt::LeftButton);
    return played && !leftOpen;
}

QLineEdit* NameBox(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>("fileNameEdit");
}

// Puts a name into the dialog's file name box and presses Enter.
void TypeNameAndOpen(QFileDialog* dialog, const QString& name)
{
    QLineEdit* box = NameBox(dialog);
    box->setFocus();
    box->setText(name);
    QTest::keyClick(box, Qt::Key_Return);
}

// The filter the dialog shows as chosen.
QString FilterShown(QFileDialog* dialog)
{
    return dialog->findChild<QComboBox*>("fileTypeCombo")->currentText();
}

// The names the dialog lists in its current folder, once it has read it.
QStringList Listed(QFileDialog* dialog)
{
    auto* view = dialog->findChild<QListView*>("listView");
    QStringList names;
    if (!view)
        return names;
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        names << model->index(r, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

QMimeData* Urls(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Drags `urls` onto the chooser and drops them there as a file manager
// would; returns the error message the drop raised, or "" when none.
QString Drop(TFilenameEdit* chooser, const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
             bool* accepted = nullptr)
{
    std::unique_ptr<QMimeData> data(Urls(urls));
    if (accepted)
        *accepted = false;
    QDragEnterEvent enter(QPoint(10, 10), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chooser, &enter);
    if (!enter.isAccepted())
        return QString();  // the drag is refused: no drop follows
    QDropEvent drop(QPointF(10, 10), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QString error;
    try {
        QApplication::sendEvent(chooser, &drop);
    } catch (const EAppError& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (accepted)
        *accepted = drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
    return error;
}

} // namespace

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
    void firstClickChooseAndReopen();
    void cancelKeepsTextAndFocuses();
    void typedNameGetsDefaultExtension();
    void filterRememberedOnConfirmOnly();
    void iniFilterMatchesEveryCase();
    void bracketsThroughDialogAccepted();

private:
    QTemporaryDir dir_;
    QString P(const QString& name) const { return dir_.filePath(name); }
    QString startDir_;
};

void TstFilenameEdit::initTestCase()
{
    QVERIFY(dir_.isValid());
    for (const char* name : {"settings.ini", "Mixed.Ini", "UPPER.INI", "notes.txt", "with blank.ini", "a[1].ini"}) {
        QFile f(P(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[S]\nk=v\n");
    }
    QVERIFY(QDir(dir_.path()).mkdir("sub dir"));
    QVERIFY(QDir(dir_.path()).mkdir("plain"));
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
    QCOMPARE(p.chooser->sizeHint(), QSize(234, 21));
    QCOMPARE(button->parentWidget(), edit);
    QCOMPARE(button->width(), 21);
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->geometry().right() < edit->width());
    QVERIFY(button->geometry().top() > 0 && button->geometry().bottom() < edit->height() - 1);
    QVERIFY(!button->icon().isNull());
    QVERIFY(edit->isReadOnly());
    QCOMPARE(edit->textMargins().right(), 23);
    // The field's background is silver where the text would go.
    const QImage image = edit->grab().toImage();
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
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_F4);
    QTest::keyClick(edit, Qt::Key_Space);
    QVERIFY(!p.chooser->ActiveDialog());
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
    QTest::keyClick(p.before, Qt::Key_Tab);
    QVERIFY(p.chooser->Edit()->hasFocus());
    QVERIFY(!p.chooser->Edit()->hasSelectedText());
}

void TstFilenameEdit::fileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain path") << P("settings.ini") << P("settings.ini");
    QTest::newRow("existing file with a blank") << P("with blank.ini") << P("with blank.ini");
    QTest::newRow("quoted") << "\"" + P("with blank.ini") + "\"" << P("with blank.ini");
    QTest::newRow("missing file with a blank") << "/nowhere/a b.ini" << "/nowhere/a";
    QTest::newRow("quoted missing") << "\"/nowhere/a b.ini\" x" << "/nowhere/a b.ini";
    QTest::newRow("leading blanks") << "   /x/y.ini" << "/x/y.ini";
    QTest::newRow("case kept") << "/Home/Me/Settings.INI" << "/Home/Me/Settings.INI";
}

void TstFilenameEdit::fileName()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    TFilenameEdit chooser;
    chooser.SetText(text);
    QCOMPARE(chooser.Text(), text);
    QCOMPARE(chooser.FileName(), name);
}

void TstFilenameEdit::initialDir()
{
    TFilenameEdit chooser;
    struct Case { const char* in; const char* out; };
    for (const Case& c : {Case{"./", "."}, Case{"/", "/"}, Case{"/tmp/", "/tmp"}, Case{"/tmp", "/tmp"}}) {
        chooser.SetInitialDir(c.in);
        QCOMPARE(chooser.InitialDir(), QString(c.out));
    }
}

void TstFilenameEdit::dropFirstLocalFile()
{
    TFilenameEdit chooser;
    bool accepted = false;
    QCOMPARE(Drop(&chooser, {QUrl::fromLocalFile(P("settings.ini")), QUrl::fromLocalFile(P("Mixed.Ini")),
                             QUrl::fromLocalFile(P("UPPER.INI"))}, Qt::CopyAction | Qt::MoveAction, &accepted), QString());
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
    QTest::newRow("too long") << "/" + QString(254, QChar('x'));
}

void TstFilenameEdit::dropRefused()
{
    QFETCH(QString, path);
    TFilenameEdit chooser;
    chooser.DropPaths({P("settings.ini")});
    bool accepted = true;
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
    struct Case { QList<QUrl> urls; Qt::DropActions actions; bool accepted; };
    const Case cases[] = {
        {{QUrl::fromLocalFile(P("settings.ini"))}, Qt::CopyAction, true},
        {{QUrl::fromLocalFile(P("settings.ini"))}, Qt::MoveAction | Qt::LinkAction, true},
        {{QUrl::fromLocalFile(P("settings.ini"))}, Qt::MoveAction, false},
        {{QUrl("https://example.org/a.ini")}, Qt::CopyAction, false},
        {{}, Qt::CopyAction, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMimeData> data(Urls(c.urls));
        QDragEnterEvent enter(QPoint(5, 5), c.actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chooser, &enter);
        QCOMPARE(enter.isAccepted() && enter.dropAction() != Qt::MoveAction, c.accepted);
    }
}

void TstFilenameEdit::firstClickChooseAndReopen()
{
    Pane p;
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QDir::setCurrent(P("plain"));
    QStringList seen;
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
    QCOMPARE(p.chooser->Text(), "\"" + P("with blank.ini") + "\"");
    QCOMPARE(p.chooser->FileName(), P("with blank.ini"));
    QCOMPARE(p.chooser->InitialDir(), dir_.path());
    QTRY_VERIFY(p.chooser->Edit()->hasFocus());

    // The next click opens in that file's folder with the file in the box.
    seen.clear();
    QVERIFY(ClickAndRun(p.chooser, [&](QFileDialog* d) {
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

void TstFilenameEdit::cancelKeepsTextAndFocuses()
{
    Pane p;
    p.chooser->DropPaths({P("settings.ini")});
    p.before->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&p.window));
    QVERIFY(ClickAndRun(p.chooser, [](QFileDialog* d) {
        NameBox(d)->setText("ignored.ini");
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    QCOMPARE(p.chooser->Text(), P("settings.ini"));
    QTRY_VERIFY(p.chooser->Edit()->hasFocus());
}

void TstFilenameEdit::typedNameGetsDefaultExtension()
{
    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    QVERIFY(ClickAndRun(&chooser, [](QFileDialog* d) { TypeNameAndOpen(d, "brandnew"); }));
    QCOMPARE(chooser.FileName(), P("brandnew.INI"));
    QVERIFY(!QFileInfo::exists(P("brandnew.INI")));  // a missing file is accepted, not made
    QVERIFY(ClickAndRun(&chooser, [](QFileDialog* d) { TypeNameAndOpen(d, "notes.txt"); }));
    QCOMPARE(chooser.FileName(), P("notes.txt"));
}

void TstFilenameEdit::filterRememberedOnConfirmOnly()
{
    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    const QStringList filters = TFilenameEdit::NameFilters();
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        d->selectNameFilter(filters.at(1));
        TypeNameAndOpen(d, "notes.txt");
    }));
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        QCOMPARE(FilterShown(d), QString("All Files"));
        d->selectNameFilter(filters.at(0));
        d->reject();
    }));
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        QCOMPARE(FilterShown(d), QString("All Files"));
        d->reject();
    }));
}

void TstFilenameEdit::iniFilterMatchesEveryCase()
{
    // The pattern itself matches every letter case, even read case-sensitively
    // (as a platform dialog would).
    const QString filter = TFilenameEdit::NameFilters().first();
    const QString pattern = filter.mid(filter.indexOf('(') + 1).chopped(1);
    const QRegularExpression strict = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    for (const char* name : {"settings.ini", "Mixed.Ini", "UPPER.INI", "x.iNi"})
        QVERIFY2(strict.match(name).hasMatch(), name);
    for (const char* name : {"notes.txt", "ini", "a.ini.bak", "a.inix"})
        QVERIFY2(!strict.match(name).hasMatch(), name);

    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        const QStringList ini = {"Mixed.Ini", "UPPER.INI", "a[1].ini", "plain", "settings.ini", "sub dir",
                                 "with blank.ini"};
        QTRY_COMPARE(Listed(d), ini);
        d->selectNameFilter(TFilenameEdit::NameFilters().at(1));
        QTRY_VERIFY(Listed(d).contains("notes.txt"));
        d->reject();
    }));
}

void TstFilenameEdit::bracketsThroughDialogAccepted()
{
    TFilenameEdit chooser;
    chooser.SetInitialDir(dir_.path());
    QVERIFY(ClickAndRun(&chooser, [](QFileDialog* d) { TypeNameAndOpen(d, "a[1].ini"); }));
    QCOMPARE(chooser.Text(), P("a[1].ini"));
    QCOMPARE(chooser.FileName(), P("a[1].ini"));
    // That name fails the check, so the dialog keeps its own last file name.
    QVERIFY(ClickAndRun(&chooser, [&](QFileDialog* d) {
        QCOMPARE(d->directory().absolutePath(), dir_.path());
        QCOMPARE(NameBox(d)->text(), QString("a[1].ini"));
        d->reject();
    }));
}

QTEST_MAIN(TstFilenameEdit)
#include "tst_filenameedit.moc"
