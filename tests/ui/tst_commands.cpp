// The five INI edit commands, driven through their buttons with scripted answers.
#include "commandfixture.h"

// init and cleanup open and close a new main window around each slot, and OpenWindow writes the
// INI file from kIni each time, so every test starts from the same file.
class TestCommands : public QObject, private TCommandTestBase {
    Q_OBJECT

private slots:
    void init() { Open(); }
    void cleanup() { Close(); }

    void typicalPassChangesOneLine()
    {
        ViewIni();
        ClickRow(window_->slbIni, 1);  // Name=John
        QCOMPARE(window_->Selection().IniIdentLine, std::string("Name=John"));
        // The prompt shows the line as the list shows it, Name=John, while the file holds Name =
        // John.
        prompts_.Inputs.push_back(std::string("Name=Jane Doe"));
        Press(window_->sbEditIIdent);
        QCOMPARE(prompts_.Log.back(), std::string("Input: Change values / New value / Name=John"));
        // Only the value changes in the file; the spacing around = and the CRLF line ends stay as
        // they were.
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("Name = John", "Name = Jane Doe"));
        QCOMPARE(Items(window_->slbIni, 0), (std::vector<std::string>{"Name=Jane Doe", "k=a=b"}));
        // The changed line stays selected, and a next command acts on it.
        QCOMPARE(window_->Selection().IniIdentLine, std::string("Name=Jane Doe"));
        prompts_.Inputs.push_back(std::string("Name=Jane"));
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("Name = John", "Name = Jane"));
    }

    void changeIdentValueKeepsValuesWithEquals()
    {
        ViewIni();
        ClickRow(window_->slbIni, 2);  // k=a=b
        // Only the first = divides ident from value, so a=c is taken as the whole new value.
        prompts_.Inputs.push_back(std::string("k=a=c"));
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b", "k=a=c"));
        QCOMPARE(Items(window_->slbIni, 0)[1], std::string("k=a=c"));

        // A line without an ident is refused; file and pane stay.
        ClickRow(window_->slbIni, 2);
        // =x has an empty ident, so the command raises an error, which reaches ShowException.
        prompts_.Inputs.push_back(std::string("=x"));
        Press(window_->sbEditIIdent);
        QCOMPARE(prompts_.Log.back(), std::string("Quorvel: Invalid ident line - =x."));
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b", "k=a=c"));
        QCOMPARE(Items(window_->slbIni, 0)[1], std::string("k=a=c"));

        // Cancel changes nothing.
        prompts_.Inputs.push_back(std::nullopt);
        // Inputs now holds only nullopt, so the prompt returns false and the command stops before
        // writing.
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b", "k=a=c"));
    }

    void unchangedLineIsNotWrittenBack()
    {
        // A value longer than the profile read's buffer shows whole; OK on the
        // unchanged line writes nothing, a change keeps the tail.
        const QByteArray longFile = "[General]\nlong=" + QByteArray(3000, 'x') + "\n";
        WriteAll(ini_, longFile);
        ViewIni();
        ClickRow(window_->slbIni, 1);
        const std::string shown = window_->Selection().IniIdentLine;
        // 5 counts the characters of long=, and the rest are the 3000 x's.
        QCOMPARE(shown.size(), size_t(5 + 3000));
        // Confirming the shown line unchanged must leave the file byte for byte as it was.
        prompts_.Inputs.push_back(shown);
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), longFile);
        // Adding y writes the full 3000-character value plus y, so nothing past a read limit is
        // lost.
        prompts_.Inputs.push_back(shown + "y");
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), "[General]\nlong=" + QByteArray(3000, 'x') + "y\n");
    }

    void insertSectionAndIdent()
    {
        ViewIni();
        std::vector<std::string> seen;
        // The first scripted action records how Add Section opens the dialog and returns 1, which
        // these tests use as OK.
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                    d.edSectionName->isEnabled() ? "enabled" : "disabled", d.edSubitemString->Text().toStdString()};
            return 1;
        });
        Press(window_->sbInsertISection);
        // The name keeps the case typed.
        QCOMPARE(seen, (std::vector<std::string>{"Add Section...", "New Section", "enabled", "New Ident="}));
        // The new section is added at the end of the file, with the same CRLF line ends as the
        // rest.
        QCOMPARE(ReadAll(ini_), kIni + "[New Section]\r\nNew Ident=\r\n");
        // Index 2 comes after General and Paths, the two sections of kIni.
        const TListSection& added = window_->slbIni->Sections().Section(2);
        QCOMPARE(added.Caption, std::string("New Section"));
        QCOMPARE(added.SubItems, std::vector<std::string>{"New Ident="});
        // The new ident becomes the current selection.
        QCOMPARE(window_->Selection().IniIdentLine, std::string("New Ident="));
        // Row 0 is the header of General, which picks that section for Insert Ident.
        ClickRow(window_->slbIni, 0);

        // Insert Ident into the clicked section, with the dialog as the command prepares it.
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                    d.edSectionName->isEnabled() ? "enabled" : "disabled", d.edSubitemString->Text().toStdString()};
            // The quotes around the value do not reach the file, which gets color=red=ff.
            d.edSubitemString->SetText("color=\"red=ff\"");
            return 1;
        });
        Press(window_->sbInsertIIdent);
        // The section name is filled in with the clicked section and cannot be edited.
        QCOMPARE(seen, (std::vector<std::string>{"Add to this Section...", "General", "disabled", "New Ident="}));
        QCOMPARE(fixture_.Dialog()->edSubitemString->CharCase(), ecNormal);
        // The ident goes after the last line of General and before the next section.
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b\r\n", "k=a=b\r\ncolor=red=ff\r\n") +
                                    "[New Section]\r\nNew Ident=\r\n");
        QCOMPARE(Items(window_->slbIni, 0).back(), std::string("color=red=ff"));

        // Cancel writes nothing.
        const QByteArray before = ReadAll(ini_);
        // Dialogs is empty now, so both dialogs return 2 and neither command writes.
        Press(window_->sbInsertIIdent);
        Press(window_->sbInsertISection);
        QCOMPARE(ReadAll(ini_), before);
        QCOMPARE(window_->slbIni->Sections().Count(), 3);
    }

    void insertIdentNeedsAClickedSection()
    {
        // Nothing viewed: no file to write into.
        Press(window_->sbInsertIIdent);
        // With nothing viewed, the command fails before any dialog opens, so this is the only
        // entry in the log.
        QCOMPARE(prompts_.Log, (std::vector<std::string>{"Quorvel: No INI file is shown.\r\nView a file to edit it."}));
        // Viewed, but no section clicked yet.
        ClickRow(window_->slbFavorites, 0);
        ClickRow(window_->slbFavorites, 1);
        Press(window_->sbViewFFile);
        // A file is viewed but no section row has been clicked, so Insert Ident shows an error box
        // instead of the dialog.
        Press(window_->sbInsertIIdent);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
    }

    void removeSectionAndDeleteIdent()
    {
        ViewIni();
        ClickRow(window_->slbIni, 2);  // k=a=b
        // The first Delete Ident is declined and the second accepted.
        prompts_.Confirms = {false, true};
        Press(window_->sbRemoveIIdent);
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete Ident k=a=b ?"));
        QCOMPARE(ReadAll(ini_), kIni);
        Press(window_->sbRemoveIIdent);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b\r\n", ""));
        QCOMPARE(Items(window_->slbIni, 0), std::vector<std::string>{"Name=John"});

        // The line is gone: a second Delete Ident is refused without asking.
        Press(window_->sbRemoveIIdent);
        QCOMPARE(prompts_.Log.back(), std::string("Error: No Ident was selected.\r\nSelect an Ident to continue..."));

        prompts_.Confirms = {true};
        Press(window_->sbRemoveISection);
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete section General ?"));
        // Only the leading comment and the Paths section remain after General is removed.
        QCOMPARE(ReadAll(ini_), QByteArray("; settings of the app\r\n[Paths]\r\nhome=/home/john\r\n"));
        QCOMPARE(window_->slbIni->Sections().Count(), 1);
        // Paths moved into position 0: the stored position names another section now.
        Press(window_->sbRemoveISection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
        // The refused second removal leaves the remaining section in place.
        QCOMPARE(window_->slbIni->Sections().Count(), 1);
    }

    void staleLineSelectionIsRefused()
    {
        ViewIni();
        ClickRow(window_->slbIni, 1);  // Name=John in General
        ClickRow(window_->slbIni, 3);  // header of Paths
        prompts_.Confirms = {true};
        // The last click was a section header, so the earlier line selection no longer counts.
        // Both line commands refuse without asking, and the queued confirmation is never used.
        Press(window_->sbRemoveIIdent);
        Press(window_->sbEditIIdent);
        QCOMPARE(prompts_.Log,
                 (std::vector<std::string>{"Error: No Ident was selected.\r\nSelect an Ident to continue...",
                                           "Error: No Ident was selected.\r\nSelect an Ident to continue..."}));
        QCOMPARE(ReadAll(ini_), kIni);
    }

    void editsGoToTheFileOnScreen()
    {
        ViewIni();
        ClickRow(window_->slbIni, 1);
        // Clicking another favorite changes the favorite selection but not the file on screen.
        ClickRow(window_->slbFavorites, 2);  // another favorite, not viewed
        QCOMPARE(window_->Selection().FavFileName, other_.toStdString());
        prompts_.Inputs.push_back(std::string("Name=Max"));
        Press(window_->sbEditIIdent);
        // The edit goes to the viewed file only; the newly selected favorite stays as it was.
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("Name = John", "Name = Max"));
        QCOMPARE(ReadAll(other_), QByteArray("[Other]\nx=1\n"));
        QCOMPARE(window_->edIniFile->text(), ini_);
        // After clearing the pane no file is on screen: the edits refuse.
        Press(window_->SpeedItem1);
        QCOMPARE(window_->edIniFile->text(), QString());
        // The dialog is answered with OK, yet the command still refuses because no file is shown.
        prompts_.Dialogs.push_back([](TfmNewSection&) { return 1; });
        Press(window_->sbInsertISection);
        QCOMPARE(prompts_.Log.back(), std::string("Quorvel: No INI file is shown.\r\nView a file to edit it."));
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("Name = John", "Name = Max"));
        QCOMPARE(ReadAll(other_), QByteArray("[Other]\nx=1\n"));
    }

    void failedWriteLeavesThePane()
    {
        ViewIni();
        ClickRow(window_->slbIni, 1);
        // A read-only file: every write fails, also for root.
        QVERIFY(QFile::setPermissions(ini_, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        prompts_.Inputs.push_back(std::string("Name=Max"));
        Press(window_->sbEditIIdent);
        // Both deletes are confirmed so that each one reaches its write and fails there.
        prompts_.Confirms = {true, true};
        Press(window_->sbRemoveIIdent);
        Press(window_->sbRemoveISection);
        const std::string error = "Quorvel: Unable to write to " + ini_.toStdString() + ": Permission denied.";

        // Each failed write logs the same exception right after its question, and neither the list
        // nor the file changes.
        QCOMPARE(prompts_.Log, (std::vector<std::string>{"Input: Change values / New value / Name=John", error,
                                                         "Confirm: Delete Ident Name=John ?", error,
                                                         "Confirm: Delete section General ?", error}));
        QCOMPARE(Items(window_->slbIni, 0), (std::vector<std::string>{"Name=John", "k=a=b"}));
        QCOMPARE(window_->slbIni->Sections().Count(), 2);
        QCOMPARE(ReadAll(ini_), kIni);
    }
};

int main(int argc, char** argv)
{
    // The application object is built before the test object and lives until qExec returns.
    TApplication app(argc, argv);
    TestCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
