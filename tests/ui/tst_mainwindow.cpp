// The main window driven as a user would: start, clicks, view, view commands, close.
#include "app/application.h"
#include "app/ini_u.h"
#include "controls/core/sectionlist.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "dialogs/newsection_u.h"
#include "windowfixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Turns a pane into text lines: each caption with + for expanded or - for contracted and its line
// style, then every sub item indented two spaces. Sub items of contracted sections are listed too.
// For example, [A] x=1 contracted gives "A - lines" and "  x=1".
QStringList PaneRows(TSectionListBox* list)
{
    QStringList rows;
    const TSectionListModel& model = list->Sections();
    for (int i = 0; i < model.Count(); ++i) {
        const TListSection& section = model.Section(i);
        QString row = QString::fromStdString(section.Caption);
        row += section.State == lssExpanded ? " +" : " -";
        row += section.Lines == slHorizontal ? " lines" : " nolines";
        rows << row;
        for (const auto& item : section.SubItems) rows << "  " + QString::fromStdString(item);
    }
    return rows;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    TWindowFixture fixture_;
    TScriptedPrompts& prompts_ = fixture_.Prompts;

    // Both helpers go through the fixture, so every file lives in its per-test folder.
    QString Path(const QString& name) const { return fixture_.Path(name); }
    std::unique_ptr<TfmMain> Open(const QString& favorites) { return fixture_.Open(favorites); }

private slots:
    void init() { fixture_.Init(); }
    // Each test keeps its window in a local, so it is destroyed at the end of the slot, before the
    // fixture is cleaned.
    void cleanup() { fixture_.Cleanup(); }

    void firstRunCreatesFavoritesFileOnClose()
    {
        // This file does not exist yet, which is the first-run case.
        const QString favorites = Path("first.INI");
        auto window = Open(favorites);
        QCOMPARE(window->windowTitle(), QString("Quorvel"));
        QCOMPARE(window->slbFavorites->Sections().Count(), 0);
        QCOMPARE(window->slbIni->Sections().Count(), 0);
        QCOMPARE(window->StatusPanelText(0), QString("FAVORITE SECTION:"));
        QCOMPARE(window->StatusPanelText(1), QString());
        QCOMPARE(window->StatusPanelText(2), QString("OPEN FILE SECTION:"));
        QCOMPARE(window->StatusPanelText(3), QString());
        QVERIFY(window->slbFavorites->hasFocus());
        // Opening alone writes nothing; the file only appears when the window closes.
        QVERIFY(!QFile::exists(favorites));
        QVERIFY(window->close());
        // The new file holds only an empty section count, and no prompt was shown.
        QCOMPARE(ReadAll(favorites), QByteArray("[SECTIONS]\nCOUNT=0\n"));
        QVERIFY(prompts_.Log.empty());
    }

    void closeWithoutChangeKeepsTheFile()
    {
        const QString favorites = Path("same.INI");
        // A leading comment, CRLF endings and a blank line: all of these must survive a close with
        // no changes.
        const QByteArray content = "; my favorites\r\n[SECTIONS]\r\nCOUNT=2\r\n\r\n[SECTION1]\r\nCAPTION=SYSTEM\r\n"
                                   "SUBITEMCOUNT=1\r\nSUBITEM1=/etc/a.ini\r\n[SECTION2]\r\nCAPTION=TOOLS\r\n"
                                   "SUBITEMCOUNT=2\r\nSUBITEM1=/tmp/A.INI\r\nSUBITEM2=/tmp/b.ini\r\n";
        WriteAll(favorites, content);
        auto window = Open(favorites);
        const TSectionListModel& list = window->slbFavorites->Sections();
        QCOMPARE(list.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            // Sections open contracted, with horizontal lines.
            QCOMPARE(list.Section(i).State, lssContracted);
            QCOMPARE(list.Section(i).Lines, slHorizontal);
        }
        QVERIFY(window->close());
        // Closing without changes leaves the file byte for byte as it was.
        QCOMPARE(ReadAll(favorites), content);
        auto again = Open(favorites);
        // A second window on the same file shows the same rows, states and line styles as the
        // first.
        QCOMPARE(PaneRows(again->slbFavorites), PaneRows(window->slbFavorites));
        QVERIFY(again->close());
    }

    void failedSaveKeepsTheWindowOpen()
    {
        // A favorites file without any write permission bit: the save fails
        // whoever runs the test, and the old file must stay whole.
        const QString favorites = Path("locked.INI");
        const QByteArray content = "[SECTIONS]\r\nCOUNT=1\r\n[SECTION1]\r\nCAPTION=KEEP\r\nSUBITEMCOUNT=0\r\n";
        WriteAll(favorites, content);
        // Only read bits are set, so saving on close cannot succeed.
        QVERIFY(QFile::setPermissions(favorites, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        auto window = Open(favorites);
        // The exact prompt text with the path and CRLF breaks. Both close attempts below must
        // produce it.
        const std::string question = "Close unsaved: Unable to write to " + favorites.toStdString() +
                                     ".\r\n\r\nThe favorites could not be saved. Close without saving them?";

        // Cancel: the window stays, the file is as it was.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(prompts_.Log, std::vector<std::string>{question});
        QCOMPARE(ReadAll(favorites), content);

        // Close Without Saving: the window goes, the file is still as it was.
        prompts_.CloseUnsaved.push_back(true);
        // This time the queued answer allows closing without saving.
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        // The prompt is asked again on the second close, and the file is never touched.
        QCOMPARE(prompts_.Log, (std::vector<std::string>{question, question}));
        QCOMPARE(ReadAll(favorites), content);
    }

    void openIniFileViewsItAsAFavoriteWould()
    {
        const QString ini = Path("direct.ini");
        WriteAll(ini, "[A]\nx=1\n[B]\n");
        auto window = Open(Path("direct.INI"));
        // Opens a path directly, without a favorite, and gets the same title, pane and current
        // file as a viewed favorite.
        window->OpenIniFile(ini.toStdString());
        QCOMPARE(window->windowTitle(), "Quorvel 1.0 [" + ini + "]");
        // Sections start contracted. B has no lines, so it is a header alone.
        QCOMPARE(PaneRows(window->slbIni), (QStringList{"A - lines", "  x=1", "B - lines"}));
        QCOMPARE(window->CurrentIniFile(), ini.toStdString());
        QVERIFY(prompts_.Log.empty());
        QVERIFY(window->close());
    }

    void clicksSetSelectionPanelsAndCaption()
    {
        const QString favorites = Path("clicks.INI");
        WriteAll(favorites, "[SECTIONS]\nCOUNT=2\n[SECTION1]\nCAPTION=SYSTEM\nSUBITEMCOUNT=1\nSUBITEM1=C:\\S.INI\n"
                            "[SECTION2]\nCAPTION=TOOLS\nSUBITEMCOUNT=2\nSUBITEM1=C:\\A.INI\nSUBITEM2=C:\\B.INI\n");
        auto window = Open(favorites);
        TSectionListBox* list = window->slbFavorites;
        // Row indexes count visible rows. SYSTEM is contracted at row 0 and TOOLS at row 1, so
        // after TOOLS expands its files are rows 2 and 3.
        ClickRow(list, 1);  // TOOLS header: expands it
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        QCOMPARE(window->Selection().FavSectionIndex, 1);
        ClickRow(list, 3);  // C:\B.INI
        // sel is a reference, so after later clicks it shows the window's current values.
        const TSelectionState& sel = window->Selection();
        QCOMPARE(sel.FavSectionIndex, 1);
        QCOMPARE(sel.FavSectionName, std::string("TOOLS"));
        QCOMPARE(sel.FavSubItemIndex, 1);
        QCOMPARE(sel.FavFileName, std::string("C:\\B.INI"));
        QCOMPARE(window->StatusPanelText(1), QString("TOOLS"));
        QCOMPARE(window->windowTitle(), QString("Quorvel 1.0 [C:\\B.INI]"));

        // A header click sets only the section values. The file choice from TOOLS, sub index 1 and
        // B.INI, and the title stay as they were.
        ClickRow(list, 0);  // SYSTEM header: section values only
        QCOMPARE(sel.FavSectionIndex, 0);
        QCOMPARE(sel.FavSectionName, std::string("SYSTEM"));
        QCOMPARE(window->StatusPanelText(1), QString("SYSTEM"));
        QCOMPARE(list->Sections().Section(0).State, lssExpanded);
        QCOMPARE(sel.FavSubItemIndex, 1);
        QCOMPARE(sel.FavFileName, std::string("C:\\B.INI"));
        QCOMPARE(window->windowTitle(), QString("Quorvel 1.0 [C:\\B.INI]"));
        // Nothing was viewed, so the INI selection still holds its first values: index 0 and no
        // name.
        QCOMPARE(sel.IniSectionIndex, 0);
        QVERIFY(sel.IniSectionName.empty());
        QVERIFY(window->close());
    }

    void viewShowsTheFileAndViewCommandsKeepTheSelection()
    {
        const QString ini = Path("view.ini");
        WriteAll(ini, "[A]\nx=1\ny=2\n[B]\n");
        const QString favorites = Path("view.INI");
        WriteAll(favorites,
                 "[SECTIONS]\nCOUNT=1\n[SECTION1]\nCAPTION=WORK\nSUBITEMCOUNT=1\nSUBITEM1=" + ini.toLocal8Bit() + "\n");
        auto window = Open(favorites);
        ClickRow(window->slbFavorites, 0);
        // Row 0 expanded WORK, so row 1 is its one file.
        ClickRow(window->slbFavorites, 1);
        QCOMPARE(window->Selection().FavFileName, ini.toStdString());
        QTest::mouseClick(window->sbViewFFile, Qt::LeftButton);
        const QStringList expected{"A - lines", "  x=1", "  y=2", "B - lines"};
        QCOMPARE(PaneRows(window->slbIni), expected);
        // Viewing the same file again rebuilds the pane with the same rows, not a second copy.
        QTest::mouseClick(window->sbViewFFile, Qt::LeftButton);
        QCOMPARE(PaneRows(window->slbIni), expected);

        TSectionListBox* pane = window->slbIni;
        ClickRow(pane, 0);  // A expands
        // After A expands, its lines are rows 1 and 2, so row 2 is y=2 at sub index 1.
        ClickRow(pane, 2);  // y=2
        const TSelectionState before = window->Selection();
        QCOMPARE(before.IniSectionName, std::string("A"));
        QCOMPARE(before.IniIdentLine, std::string("y=2"));
        QCOMPARE(before.IniSubItemIndex, 1);
        QCOMPARE(window->StatusPanelText(3), QString("A"));

        // None of the view commands below may change the INI selection or the section panel.
        auto unchanged = [&] {
            const TSelectionState& now = window->Selection();
            QCOMPARE(now.IniSectionIndex, before.IniSectionIndex);
            QCOMPARE(now.IniSubItemIndex, before.IniSubItemIndex);
            QCOMPARE(now.IniSectionName, before.IniSectionName);
            QCOMPARE(now.IniIdentLine, before.IniIdentLine);
            QCOMPARE(window->StatusPanelText(3), QString("A"));
        };
        QTest::mouseClick(window->SpeedItem2, Qt::LeftButton);  // Expand
        // Four rows: A, its two lines, and B, which has no lines.
        QCOMPARE(pane->Sections().RowCount(), 4);
        unchanged();
        // Mnemonics press their button the way a click would, after a short flash.
        QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);  // Contract
        // The flash delays the press, so the test waits for it. Contracting leaves the two
        // headers, with the current row on the first.
        QTRY_COMPARE(pane->Sections().RowCount(), 2);
        QCOMPARE(pane->Sections().ItemIndex(), 0);
        unchanged();
        // These buttons change only the INI pane's node style; the favorites pane stays flat.
        QTest::mouseClick(window->SpeedItem5, Qt::LeftButton);
        QCOMPARE(pane->NodeType(), lnFlat);
        QTest::mouseClick(window->SpeedItem4, Qt::LeftButton);
        QCOMPARE(pane->NodeType(), ln3D);
        QCOMPARE(window->slbFavorites->NodeType(), lnFlat);
        QTest::keyClick(window.get(), Qt::Key_E, Qt::AltModifier);  // Expand
        QTRY_COMPARE(pane->Sections().RowCount(), 4);
        // Clear empties the pane but keeps the selection values. None of these commands wrote to
        // the file or showed a prompt.
        QTest::keyClick(window->slbIni, Qt::Key_C, Qt::AltModifier);  // Clear, with the focus in the pane
        QTRY_COMPARE(pane->Sections().Count(), 0);
        unchanged();
        QCOMPARE(ReadAll(ini), QByteArray("[A]\nx=1\ny=2\n[B]\n"));
        QVERIFY(prompts_.Log.empty());
        QVERIFY(window->close());
    }

    void keyboardAlone()
    {
        const QString ini = Path("k.ini");
        WriteAll(ini, "[A]\nx=1\ny=2\n");
        const QString favorites = Path("keys.INI");
        WriteAll(favorites,
                 "[SECTIONS]\nCOUNT=1\n[SECTION1]\nCAPTION=F\nSUBITEMCOUNT=1\nSUBITEM1=" + ini.toUtf8() + "\n");
        auto window = Open(favorites);
        QVERIFY(window->slbFavorites->hasFocus());
        // Starting from the focused favorites pane, Down, Space, Down and Return pick the section,
        // expand it, move to its file and view it.
        QTest::keyClick(window->slbFavorites, Qt::Key_Down);    // the section
        QTest::keyClick(window->slbFavorites, Qt::Key_Space);   // expanded
        QTest::keyClick(window->slbFavorites, Qt::Key_Down);    // its file
        QTest::keyClick(window->slbFavorites, Qt::Key_Return);  // viewed
        QCOMPARE(window->slbIni->Sections().Count(), 1);
        // Tab until the INI pane has the focus, at most 30 times, so a focus chain that never
        // reaches it fails the check instead of looping forever.
        for (int i = 0; i < 30 && !window->slbIni->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(window->slbIni->hasFocus());
        QTest::keyClick(window->slbIni, Qt::Key_Down);
        QTest::keyClick(window->slbIni, Qt::Key_Space);
        QTest::keyClick(window->slbIni, Qt::Key_Down);  // x=1
        prompts_.Inputs.push_back(std::string("x=5"));
        // F2 runs Change Ident on the selected line with the queued input, and Delete asks the
        // confirmation before removing it.
        QTest::keyClick(window->slbIni, Qt::Key_F2);
        QCOMPARE(ReadAll(ini), QByteArray("[A]\nx=5\ny=2\n"));
        prompts_.Confirms = {true};
        QTest::keyClick(window->slbIni, Qt::Key_Delete);
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete Ident x=5 ?"));
        QCOMPARE(ReadAll(ini), QByteArray("[A]\ny=2\n"));
        // The tooltip names the F2 shortcut that the test just used.
        QCOMPARE(window->sbEditIIdent->toolTip(), QString("Change Ident Value (F2)"));
        QVERIFY(window->close());
    }

    void viewOfNoRegularFileSaysWhyAndShowsAnEmptyPane()
    {
        const QString fifo = Path("pipe.ini");
        // A FIFO exists but is not a regular file. Path(".") is a directory, and missing.ini does
        // not exist: three ways a view can fail.
        QVERIFY(mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        const QString favorites = Path("odd.INI");
        WriteAll(favorites, "[SECTIONS]\nCOUNT=1\n[SECTION1]\nCAPTION=ODD\nSUBITEMCOUNT=3\nSUBITEM1=" +
                                fifo.toLocal8Bit() + "\nSUBITEM2=" + Path(".").toLocal8Bit() +
                                "\nSUBITEM3=" + Path("missing.ini").toLocal8Bit() + "\n");
        auto window = Open(favorites);
        ClickRow(window->slbFavorites, 0);
        const QString paths[] = {fifo, Path("."), Path("missing.ini")};
        const char* const notes[] = {"Not a regular file", "Not a regular file", "File not found"};
        // Row 0 expanded ODD, so rows 1 to 3 are its three paths, in order.
        for (int row = 1; row <= 3; ++row) {
            ClickRow(window->slbFavorites, row);
            QTest::mouseClick(window->sbViewFFile, Qt::LeftButton);
            QCOMPARE(window->slbIni->Sections().Count(), 0);
            const QString shown = paths[row - 1];
            QCOMPARE(window->edIniFile->text(), shown);
            QCOMPARE(window->lblIniNote->text(), QString(notes[row - 1]));
            // Each failed view adds exactly one message, so the log grows by one per row.
            QCOMPARE(prompts_.Log.size(), size_t(row));
            const QString message = QString::fromStdString(prompts_.Log.back());
            QVERIFY2(message.startsWith("Quorvel: ") && message.contains(shown), qPrintable(message));
        }
        // For the missing file the message carries the system's error text.
        QVERIFY(QString::fromStdString(prompts_.Log.back()).contains("No such file or directory"));
        QVERIFY(window->close());
    }
};

int main(int argc, char** argv)
{
    // Built by hand instead of with QTEST_MAIN, so the tests run under the program's own
    // application class.
    TApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
