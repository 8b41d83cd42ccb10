// The favorites commands, driven through their buttons with scripted answers.
#include "commandfixture.h"

// Each slot runs against a freshly opened window_ built by Open and torn down by Close. prompts_
// holds the scripted answers (Confirms, Inputs, Dialogs) that the commands consume, and a Log of
// the messages they showed.
class TestFavoritesCommands : public QObject, private TCommandTestBase {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void favoritesRemoveAndDelete()
    {
        // Row 0 is the WORK header, and after it expands its items follow, so row 2 is the second
        // item.
        ClickRow(window_->slbFavorites, 0);  // WORK expands
        ClickRow(window_->slbFavorites, 2);  // other.ini
        // A refused confirmation removes nothing: the list still has two items.
        prompts_.Confirms = {false};
        Press(window_->sbRemoveFIdent);
        QCOMPARE(prompts_.Log.back(), "Confirm: Delete Ident " + other_.toStdString() + " ?");
        const QByteArray saved = ReadAll(favorites_);
        QCOMPARE(Items(window_->slbFavorites, 0).size(), size_t(2));

        // Once confirmed, only the first item remains. The file is rewritten at once with the new
        // SUBITEMCOUNT, which the byte comparison at 246 also shows.
        prompts_.Confirms = {true};
        Press(window_->sbRemoveFIdent);
        QCOMPARE(Items(window_->slbFavorites, 0), std::vector<std::string>{ini_.toStdString()});
        // Saved at once; the left-over key stays in the file.
        QVERIFY(ReadAll(favorites_).contains("SUBITEMCOUNT=1\n"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM2=" + other_.toLocal8Bit()));
        QVERIFY(saved != ReadAll(favorites_));

        prompts_.Confirms = {true};
        Press(window_->sbRemoveFSection);
        // The confirmation quotes the caption of the section being removed.
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete section WORK ?"));
        QCOMPARE(window_->slbFavorites->Sections().Count(), 1);
        QVERIFY(ReadAll(favorites_).contains("COUNT=1\n"));
        QVERIFY(ReadAll(favorites_).contains("CAPTION=TOOLS\n"));
        // TOOLS now stands at the removed position: nothing is removed without a new click.
        Press(window_->sbRemoveFSection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
        QCOMPARE(window_->slbFavorites->Sections().Count(), 1);
    }

    void favoritesChangeAndAdd()
    {
        ClickRow(window_->slbFavorites, 0);
        // Row 1 is the first item of WORK, the one the edit changes.
        ClickRow(window_->slbFavorites, 1);
        const QByteArray saved = ReadAll(favorites_);
        prompts_.Inputs.push_back(std::string("/home/John/Mixed.ini"));
        Press(window_->sbEditFIdent);
        QCOMPARE(Items(window_->slbFavorites, 0)[0], std::string("/home/John/Mixed.ini"));
        // An edit changes the list but does not write the file; the edited value reaches disk with
        // the next save (see 284).
        QCOMPARE(ReadAll(favorites_), saved);  // no save

        std::vector<std::string> seen;
        // The scripted dialog records its title, section name, whether that name can be edited,
        // and the subitem case mode. It then fills in a path and returns 1, which the command
        // takes as accepted.
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                    d.edSectionName->isEnabled() ? "enabled" : "disabled",
                    d.edSubitemString->CharCase() == ecNormal ? "normal" : "upper"};
            d.edSubitemString->SetText("/data/Mixed Case.ini");
            return 1;
        });
        ClickRow(window_->slbFavorites, 0);  // header of WORK: the section values again
        Press(window_->sbAddFileToFSection);
        // Adding to an existing section locks the section name to WORK and keeps the path's case.
        QCOMPARE(seen, (std::vector<std::string>{"Add to this Section...", "WORK", "disabled", "normal"}));
        QCOMPARE(Items(window_->slbFavorites, 0).back(), std::string("/data/Mixed Case.ini"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM3=/data/Mixed Case.ini\n"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM1=/home/John/Mixed.ini\n"));

        // Two answers are queued because two presses follow. Each accepts without entering a file,
        // so each adds a section named "NEW SECTION" with a single empty subitem and no lines.
        for (int i = 0; i < 2; ++i)
            prompts_.Dialogs.push_back([&](TfmNewSection& d) {
                seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                        d.edSectionName->isEnabled() ? "enabled" : "disabled"};
                return 1;
            });
        Press(window_->sbAddFileToFNewSection);
        Press(window_->sbAddFileToFNewSection);
        QCOMPARE(seen, (std::vector<std::string>{"Add to a new Section...", "NEW SECTION", "enabled"}));
        const TSectionListModel& list = window_->slbFavorites->Sections();
        // The list goes from 2 sections to 4, and the last one, at index 3, is a newly added one.
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.Section(3).Caption, std::string("NEW SECTION"));
        QCOMPARE(list.Section(3).SubItems, std::vector<std::string>{""});
        QCOMPARE(list.Section(3).Lines, slNone);
        QVERIFY(ReadAll(favorites_).contains("COUNT=4\n"));

        // Cancel adds and saves nothing.
        const QByteArray before = ReadAll(favorites_);
        // No dialog answer is queued for this press, and the test expects it to act as a cancel.
        Press(window_->sbAddFileToFNewSection);
        QCOMPARE(list.Count(), 4);
        QCOMPARE(ReadAll(favorites_), before);
    }

    void favoritesRefuseTextNoLineCanHold()
    {
        ClickRow(window_->slbFavorites, 0);
        ClickRow(window_->slbFavorites, 1);
        // A path containing a line break is refused with an error, and the item keeps its old
        // value.
        prompts_.Inputs.push_back(std::string("/home/a\nb.ini"));
        Press(window_->sbEditFIdent);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: A path cannot hold a line break or a zero byte. Nothing was changed."));
        QCOMPARE(Items(window_->slbFavorites, 0)[0], ini_.toStdString());

        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            d.edSectionName->SetText(QStringLiteral("TWO\nLINES"));
            return 1;
        });
        Press(window_->sbAddFileToFNewSection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: A section name cannot hold a line break or a zero byte. Nothing was changed."));
        QCOMPARE(window_->slbFavorites->Sections().Count(), 2);
        // The INI pane's commands refuse it too, before writing.
        ViewIni();
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            d.edSectionName->SetText(QStringLiteral("A\nB"));
            return 1;
        });
        const QByteArray before = ReadAll(ini_);
        Press(window_->sbInsertISection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Quorvel: A section name cannot hold a line break or a zero byte. Nothing was changed."));
        QCOMPARE(ReadAll(ini_), before);
        QVERIFY(window_->close());
        // The window is destroyed before the file is read, so any save on close has already
        // happened. The refused edit never reached disk.
        window_.reset();
        QVERIFY(ReadAll(favorites_).contains("SUBITEM1=" + ini_.toLocal8Bit() + "\n"));
    }

    void favoritesSaveAsksBeforeDroppingWhatItDidNotRead()
    {
        // Another copy of the program saved since this one read the file.
        WriteAll(favorites_, ReadAll(favorites_) + "[SECTION3]\nCAPTION=THEIRS\n");
        // Appending a third section and raising COUNT to 3 on disk makes the file differ from what
        // the window loaded.
        WriteAll(favorites_, QByteArray(ReadAll(favorites_)).replace("COUNT=2", "COUNT=3"));
        prompts_.Confirms = {false};
        // The user refuses the overwrite, so the other program's COUNT=3 stays in the file.
        window_->FormClose();
        QVERIFY(QString::fromStdString(prompts_.Log.back()).contains("was changed by another program"));
        QVERIFY(ReadAll(favorites_).contains("COUNT=3"));
        window_.reset();

        // A file that did not load whole says so once, and asks before a save.
        WriteAll(favorites_, "[SECTIONS]\nCOUNT=2000000000\n[SECTION1]\nCAPTION=KEEP\n");
        prompts_.Log.clear();
        window_ = std::make_unique<TfmMain>(favorites_.toStdString());
        QCOMPARE(window_->slbFavorites->Sections().Count(), 1);
        QCOMPARE(prompts_.Log.size(), size_t(1));
        QVERIFY(QString::fromStdString(prompts_.Log[0]).contains("COUNT=2000000000"));
        prompts_.Confirms = {false};
        // FormClose is called twice on the same window: first refused, leaving the file as it was,
        // then confirmed, writing the one section it read with COUNT=1.
        window_->FormClose();
        QVERIFY(QString::fromStdString(prompts_.Log.back()).contains("was not read whole"));
        QVERIFY(ReadAll(favorites_).contains("COUNT=2000000000"));
        prompts_.Confirms = {true};
        window_->FormClose();
        QVERIFY(ReadAll(favorites_).contains("COUNT=1\n"));
        window_.reset();
    }

    void favoritesCommandsBeforeAnyClick()
    {
        Press(window_->sbAddFileToFSection);
        Press(window_->sbRemoveFSection);
        Press(window_->sbRemoveFIdent);
        Press(window_->sbEditFIdent);
        // Before any click, the two section commands report a missing section and the two ident
        // commands report a missing ident.
        QCOMPARE(prompts_.Log,
                 (std::vector<std::string>{"Error: No Section was selected.\r\nSelect a Section to continue...",
                                           "Error: No Section was selected.\r\nSelect a Section to continue...",
                                           "Error: No Ident was selected.\r\nSelect an Ident to continue...",
                                           "Error: No Ident was selected.\r\nSelect an Ident to continue..."}));
        QCOMPARE(window_->slbFavorites->Sections().Count(), 2);
    }
    void sectionWithoutCaptionNeedsAClick()
    {
        // COUNT promises a section the file does not hold: it loads without a caption.
        const QString favorites = Path("empty.INI");
        WriteAll(favorites, "[SECTIONS]\nCOUNT=1\n");
        // A separate window is used here, but it still answers through the shared prompts_.
        TfmMain window(favorites.toStdString());
        // The window is sized and shown so the list is laid out before a row is clicked.
        window.resize(800, 500);
        window.show();
        QCOMPARE(window.slbFavorites->Sections().Section(0).Caption, std::string());
        prompts_.Confirms = {true, true};
        // Although the section exists, nothing counts as selected until it is clicked, so the
        // first press only logs the error.
        Press(window.sbRemoveFSection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
        QCOMPARE(window.slbFavorites->Sections().Count(), 1);
        ClickRow(window.slbFavorites, 0);
        Press(window.sbRemoveFSection);
        // The empty caption leaves two blanks between "section" and "?".
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete section  ?"));
        QCOMPARE(window.slbFavorites->Sections().Count(), 0);
        QVERIFY(window.close());
    }
};

int main(int argc, char** argv)
{
    // TApplication is built by hand instead of using QTEST_MAIN, so the tests run under the
    // program's own application object.
    TApplication app(argc, argv);
    TestFavoritesCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_favoritescommands.moc"
