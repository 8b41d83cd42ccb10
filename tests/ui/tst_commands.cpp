// The ten commands, driven through their buttons with scripted answers.
#include "app/application.h"
#include "app/ini_u.h"
#include "controls/core/sectionlist.h"
#include "controls/editn.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "dialogs/filenameedit.h"
#include "dialogs/newsection_u.h"
#include "inipane/inipane.h"
#include "windowfixture.h"

#include <QFile>
#include <QLineEdit>
#include <QtTest>

namespace {

void Press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

std::vector<std::string> Items(TSectionListBox* list, int section)
{
    return list->Sections().Section(section).SubItems;
}

// A hand-kept file: comments, a blank line, spacing around "=", CRLF.
const QByteArray kIni = ReadAll(QStringLiteral(QV_FIXTURES "/ui/app.ini"));

}  // namespace

class TestCommands : public QObject {
    Q_OBJECT

private:
    TWindowFixture fixture_;
    TScriptedPrompts& prompts_ = fixture_.Prompts;
    std::unique_ptr<TfmMain> window_;
    QString favorites_;
    QString ini_;
    QString other_;

    QString Path(const QString& name) const { return fixture_.Path(name); }

    // Favorites: WORK with the INI file and another file, and an empty section TOOLS.
    void OpenWindow()
    {
        QVERIFY(kIni.contains("\r\n[Paths]"));
        favorites_ = Path("fav.INI");
        ini_ = Path("app.ini");
        other_ = Path("other.ini");
        WriteAll(ini_, kIni);
        WriteAll(other_, "[Other]\nx=1\n");
        WriteAll(favorites_,
                 "[SECTIONS]\nCOUNT=2\n[SECTION1]\nCAPTION=WORK\nSUBITEMCOUNT=2\nSUBITEM1=" + ini_.toLocal8Bit() +
                     "\nSUBITEM2=" + other_.toLocal8Bit() + "\n[SECTION2]\nCAPTION=TOOLS\nSUBITEMCOUNT=0\n");
        window_ = std::make_unique<TfmMain>(favorites_.toStdString());
        window_->resize(1000, 700);
        window_->show();
    }

    // Click WORK and the INI file, view it, expand General.
    void ViewIni()
    {
        ClickRow(window_->slbFavorites, 0);
        ClickRow(window_->slbFavorites, 1);
        Press(window_->sbViewFFile);
        ClickRow(window_->slbIni, 0);
    }

private slots:
    void init()
    {
        fixture_.Init();
        OpenWindow();
    }
    void cleanup()
    {
        if (window_) {
            QFile::remove(favorites_);
            window_->close();
            window_.reset();
        }
        fixture_.Cleanup();
    }

    void typicalPassChangesOneLine()
    {
        ViewIni();
        ClickRow(window_->slbIni, 1);  // Name=John
        QCOMPARE(window_->Selection().IniIdentLine, std::string("Name=John"));
        prompts_.Inputs.push_back(std::string("Name=Jane Doe"));
        Press(window_->sbEditIIdent);
        QCOMPARE(prompts_.Log.back(), std::string("Input: Change values / New value / Name=John"));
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
        prompts_.Inputs.push_back(std::string("k=a=c"));
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b", "k=a=c"));
        QCOMPARE(Items(window_->slbIni, 0)[1], std::string("k=a=c"));

        // A line without an ident is refused; file and pane stay.
        ClickRow(window_->slbIni, 2);
        prompts_.Inputs.push_back(std::string("=x"));
        Press(window_->sbEditIIdent);
        QCOMPARE(prompts_.Log.back(), std::string("Quorvel: Invalid ident line - =x."));
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b", "k=a=c"));
        QCOMPARE(Items(window_->slbIni, 0)[1], std::string("k=a=c"));

        // Cancel changes nothing.
        prompts_.Inputs.push_back(std::nullopt);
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
        QCOMPARE(shown.size(), size_t(5 + 3000));
        prompts_.Inputs.push_back(shown);
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), longFile);
        prompts_.Inputs.push_back(shown + "y");
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), "[General]\nlong=" + QByteArray(3000, 'x') + "y\n");
    }

    void insertSectionAndIdent()
    {
        ViewIni();
        std::vector<std::string> seen;
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                    d.edSectionName->isEnabled() ? "enabled" : "disabled", d.edSubitemString->Text().toStdString()};
            return 1;
        });
        Press(window_->sbInsertISection);
        // The name keeps the case typed.
        QCOMPARE(seen, (std::vector<std::string>{"Add Section...", "New Section", "enabled", "New Ident="}));
        QCOMPARE(ReadAll(ini_), kIni + "[New Section]\r\nNew Ident=\r\n");
        const TListSection& added = window_->slbIni->Sections().Section(2);
        QCOMPARE(added.Caption, std::string("New Section"));
        QCOMPARE(added.SubItems, std::vector<std::string>{"New Ident="});
        QCOMPARE(window_->Selection().IniIdentLine, std::string("New Ident="));
        ClickRow(window_->slbIni, 0);

        // Insert Ident into the clicked section, with the dialog as the command prepares it.
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                    d.edSectionName->isEnabled() ? "enabled" : "disabled", d.edSubitemString->Text().toStdString()};
            d.edSubitemString->SetText("color=\"red=ff\"");
            return 1;
        });
        Press(window_->sbInsertIIdent);
        QCOMPARE(seen, (std::vector<std::string>{"Add to this Section...", "General", "disabled", "New Ident="}));
        QCOMPARE(fixture_.Dialog()->edSubitemString->CharCase(), ecNormal);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("k=a=b\r\n", "k=a=b\r\ncolor=red=ff\r\n") +
                                    "[New Section]\r\nNew Ident=\r\n");
        QCOMPARE(Items(window_->slbIni, 0).back(), std::string("color=red=ff"));

        // Cancel writes nothing.
        const QByteArray before = ReadAll(ini_);
        Press(window_->sbInsertIIdent);
        Press(window_->sbInsertISection);
        QCOMPARE(ReadAll(ini_), before);
        QCOMPARE(window_->slbIni->Sections().Count(), 3);
    }

    void insertIdentNeedsAClickedSection()
    {
        // Nothing viewed: no file to write into.
        Press(window_->sbInsertIIdent);
        QCOMPARE(prompts_.Log, (std::vector<std::string>{"Quorvel: No INI file is shown.\r\nView a file to edit it."}));
        // Viewed, but no section clicked yet.
        ClickRow(window_->slbFavorites, 0);
        ClickRow(window_->slbFavorites, 1);
        Press(window_->sbViewFFile);
        Press(window_->sbInsertIIdent);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
    }

    void removeSectionAndDeleteIdent()
    {
        ViewIni();
        ClickRow(window_->slbIni, 2);  // k=a=b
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
        QCOMPARE(ReadAll(ini_), QByteArray("; settings of the app\r\n[Paths]\r\nhome=/home/john\r\n"));
        QCOMPARE(window_->slbIni->Sections().Count(), 1);
        // Paths moved into position 0: the stored position names another section now.
        Press(window_->sbRemoveISection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
        QCOMPARE(window_->slbIni->Sections().Count(), 1);
    }

    void staleLineSelectionIsRefused()
    {
        ViewIni();
        ClickRow(window_->slbIni, 1);  // Name=John in General
        ClickRow(window_->slbIni, 3);  // header of Paths
        prompts_.Confirms = {true};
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
        ClickRow(window_->slbFavorites, 2);  // another favorite, not viewed
        QCOMPARE(window_->Selection().FavFileName, other_.toStdString());
        prompts_.Inputs.push_back(std::string("Name=Max"));
        Press(window_->sbEditIIdent);
        QCOMPARE(ReadAll(ini_), QByteArray(kIni).replace("Name = John", "Name = Max"));
        QCOMPARE(ReadAll(other_), QByteArray("[Other]\nx=1\n"));
        QCOMPARE(window_->edIniFile->text(), ini_);
        // After clearing the pane no file is on screen: the edits refuse.
        Press(window_->SpeedItem1);
        QCOMPARE(window_->edIniFile->text(), QString());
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
        prompts_.Confirms = {true, true};
        Press(window_->sbRemoveIIdent);
        Press(window_->sbRemoveISection);
        const std::string error = "Quorvel: Unable to write to " + ini_.toStdString() + ": Permission denied.";

        QCOMPARE(prompts_.Log, (std::vector<std::string>{"Input: Change values / New value / Name=John", error,
                                                         "Confirm: Delete Ident Name=John ?", error,
                                                         "Confirm: Delete section General ?", error}));
        QCOMPARE(Items(window_->slbIni, 0), (std::vector<std::string>{"Name=John", "k=a=b"}));
        QCOMPARE(window_->slbIni->Sections().Count(), 2);
        QCOMPARE(ReadAll(ini_), kIni);
    }

    void favoritesRemoveAndDelete()
    {
        ClickRow(window_->slbFavorites, 0);  // WORK expands
        ClickRow(window_->slbFavorites, 2);  // other.ini
        prompts_.Confirms = {false};
        Press(window_->sbRemoveFIdent);
        QCOMPARE(prompts_.Log.back(), "Confirm: Delete Ident " + other_.toStdString() + " ?");
        const QByteArray saved = ReadAll(favorites_);
        QCOMPARE(Items(window_->slbFavorites, 0).size(), size_t(2));

        prompts_.Confirms = {true};
        Press(window_->sbRemoveFIdent);
        QCOMPARE(Items(window_->slbFavorites, 0), std::vector<std::string>{ini_.toStdString()});
        // Saved at once; the left-over key stays in the file.
        QVERIFY(ReadAll(favorites_).contains("SUBITEMCOUNT=1\n"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM2=" + other_.toLocal8Bit()));
        QVERIFY(saved != ReadAll(favorites_));

        prompts_.Confirms = {true};
        Press(window_->sbRemoveFSection);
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
        ClickRow(window_->slbFavorites, 1);
        const QByteArray saved = ReadAll(favorites_);
        prompts_.Inputs.push_back(std::string("/home/John/Mixed.ini"));
        Press(window_->sbEditFIdent);
        QCOMPARE(Items(window_->slbFavorites, 0)[0], std::string("/home/John/Mixed.ini"));
        QCOMPARE(ReadAll(favorites_), saved);  // no save

        std::vector<std::string> seen;
        prompts_.Dialogs.push_back([&](TfmNewSection& d) {
            seen = {d.windowTitle().toStdString(), d.edSectionName->Text().toStdString(),
                    d.edSectionName->isEnabled() ? "enabled" : "disabled",
                    d.edSubitemString->CharCase() == ecNormal ? "normal" : "upper"};
            d.edSubitemString->SetText("/data/Mixed Case.ini");
            return 1;
        });
        ClickRow(window_->slbFavorites, 0);  // header of WORK: the section values again
        Press(window_->sbAddFileToFSection);
        QCOMPARE(seen, (std::vector<std::string>{"Add to this Section...", "WORK", "disabled", "normal"}));
        QCOMPARE(Items(window_->slbFavorites, 0).back(), std::string("/data/Mixed Case.ini"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM3=/data/Mixed Case.ini\n"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM1=/home/John/Mixed.ini\n"));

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
        QCOMPARE(list.Count(), 4);
        QCOMPARE(list.Section(3).Caption, std::string("NEW SECTION"));
        QCOMPARE(list.Section(3).SubItems, std::vector<std::string>{""});
        QCOMPARE(list.Section(3).Lines, slNone);
        QVERIFY(ReadAll(favorites_).contains("COUNT=4\n"));

        // Cancel adds and saves nothing.
        const QByteArray before = ReadAll(favorites_);
        Press(window_->sbAddFileToFNewSection);
        QCOMPARE(list.Count(), 4);
        QCOMPARE(ReadAll(favorites_), before);
    }

    void sectionWithoutCaptionNeedsAClick()
    {
        // COUNT promises a section the file does not hold: it loads without a caption.
        const QString favorites = Path("empty.INI");
        WriteAll(favorites, "[SECTIONS]\nCOUNT=1\n");
        TfmMain window(favorites.toStdString());
        window.resize(800, 500);
        window.show();
        QCOMPARE(window.slbFavorites->Sections().Section(0).Caption, std::string());
        prompts_.Confirms = {true, true};
        Press(window.sbRemoveFSection);
        QCOMPARE(prompts_.Log.back(),
                 std::string("Error: No Section was selected.\r\nSelect a Section to continue..."));
        QCOMPARE(window.slbFavorites->Sections().Count(), 1);
        ClickRow(window.slbFavorites, 0);
        Press(window.sbRemoveFSection);
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete section  ?"));
        QCOMPARE(window.slbFavorites->Sections().Count(), 0);
        QVERIFY(window.close());
    }

    void favoritesRefuseTextNoLineCanHold()
    {
        ClickRow(window_->slbFavorites, 0);
        ClickRow(window_->slbFavorites, 1);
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
        window_.reset();
        QVERIFY(ReadAll(favorites_).contains("SUBITEM1=" + ini_.toLocal8Bit() + "\n"));
    }

    void favoritesSaveAsksBeforeDroppingWhatItDidNotRead()
    {
        // Another copy of the program saved since this one read the file.
        WriteAll(favorites_, ReadAll(favorites_) + "[SECTION3]\nCAPTION=THEIRS\n");
        WriteAll(favorites_, QByteArray(ReadAll(favorites_)).replace("COUNT=2", "COUNT=3"));
        prompts_.Confirms = {false};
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
        QCOMPARE(prompts_.Log,
                 (std::vector<std::string>{"Error: No Section was selected.\r\nSelect a Section to continue...",
                                           "Error: No Section was selected.\r\nSelect a Section to continue...",
                                           "Error: No Ident was selected.\r\nSelect an Ident to continue...",
                                           "Error: No Ident was selected.\r\nSelect an Ident to continue..."}));
        QCOMPARE(window_->slbFavorites->Sections().Count(), 2);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commands.moc"
