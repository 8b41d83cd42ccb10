// The INI pane shows exactly the file and every edit acts on what the user
// clicked: repeats, long values, many sections, UTF-16 and 8-bit files, and
// files changed or removed behind the program's back.
#include "app/application.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "inipane/inipane.h"
#include "windowfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Reads each section's caption in list order. Repeated or case-different names show up as separate
// entries, so the tests can see that every block in the file keeps its own section.
std::vector<std::string> Captions(TSectionListBox* list)
{
    std::vector<std::string> captions;
    for (int i = 0; i < list->Sections().Count(); ++i) captions.push_back(list->Sections().Section(i).Caption);
    return captions;
}

// Encodes text as UTF-16 bytes behind a byte order mark, two bytes for each code unit. For
// example, 'A' (0x0041) becomes 41 00 in little endian and 00 41 in big endian. Line endings are
// kept as given, so the tests can compare whole files byte for byte.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    // The byte order mark leads the data: FE FF for big endian, FF FE for little endian.
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        // hi holds the upper 8 bits and lo the lower 8 bits of the code unit. The order of the two
        // appends depends on bigEndian.
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

}  // namespace

// Each slot opens its own window on a fresh file through View, then checks both the pane and the
// bytes on disk after each command.
class TestIniPane : public QObject {
    Q_OBJECT

private:
    TWindowFixture fixture_;
    TScriptedPrompts& prompts_ = fixture_.Prompts;
    std::unique_ptr<TfmMain> window_;
    QString ini_;

    // A favorites file holding one path; the window views it.
    void View(const QByteArray& content)
    {
        // The INI file is written before the favorites file that names it, so the window finds it
        // when it views the first favorite.
        ini_ = fixture_.Path("file.ini");
        WriteAll(ini_, content);
        const QString favorites = fixture_.Path("fav.INI");
        // Favorites format: [SECTIONS] COUNT, then [SECTIONn] blocks, each with CAPTION,
        // SUBITEMCOUNT and SUBITEMn paths. Here there is one section holding one path.
        WriteAll(favorites,
                 "[SECTIONS]\nCOUNT=1\n[SECTION1]\nCAPTION=F\nSUBITEMCOUNT=1\nSUBITEM1=" + ini_.toUtf8() + "\n");
        window_ = fixture_.Open(favorites);
        ViewFirstFavorite(*window_);
        // Confirms the view really happened before a test clicks anything, so a later failure
        // points at the command and not at the setup.
        QCOMPARE(window_->edIniFile->text(), ini_);
    }
    // Click(section) passes -1 as sub. The Remove Section check uses that form to pick a section
    // rather than one of its lines.
    void Click(int section, int sub = -1) { ClickEntry(window_->slbIni, section, sub); }
    void Press(TSpeedItem* button) { QTest::mouseClick(button, Qt::LeftButton); }

private slots:
    void init() { fixture_.Init(); }
    // window_ stays null if a test failed before View. The window is closed and freed before the
    // fixture's own cleanup.
    void cleanup()
    {
        if (window_) window_->close();
        window_.reset();
        fixture_.Cleanup();
    }

    void repeatsShowAndEditTheirOwnOccurrence()
    {
        // [First] and [first] are separate blocks, and alpha appears twice within the first one.
        // The pane keeps all of them apart.
        View("[First]\nalpha=1\nalpha=2\n[Second]\nx=1\n[first]\nbeta=3\n");
        QCOMPARE(Captions(window_->slbIni), (std::vector<std::string>{"First", "Second", "first"}));
        QCOMPARE(window_->slbIni->Sections().Section(0).SubItems, (std::vector<std::string>{"alpha=1", "alpha=2"}));

        // The second alpha line changes, and stays selected for the next command.
        Click(0, 1);
        // The queued answer is taken by the next input prompt, which is the one the Edit command
        // shows.
        prompts_.Inputs.push_back(std::string("alpha=9"));
        Press(window_->sbEditIIdent);
        // Only the third line changed. The first alpha=1, with the same name, is untouched, so the
        // edit went to the clicked occurrence.
        QCOMPARE(ReadAll(ini_), QByteArray("[First]\nalpha=1\nalpha=9\n[Second]\nx=1\n[first]\nbeta=3\n"));
        QCOMPARE(window_->Selection().IniIdentLine, std::string("alpha=9"));
        prompts_.Confirms = {true};
        Press(window_->sbRemoveIIdent);
        // The confirmation quotes alpha=9, which shows that the selection followed the edited
        // line.
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete Ident alpha=9 ?"));
        QCOMPARE(ReadAll(ini_), QByteArray("[First]\nalpha=1\n[Second]\nx=1\n[first]\nbeta=3\n"));

        // Remove Section on the second occurrence erases that block only.
        Click(2);
        prompts_.Confirms = {true};
        Press(window_->sbRemoveISection);
        // Only the [first] block with beta=3 is gone; [First] and its line remain.
        QCOMPARE(ReadAll(ini_), QByteArray("[First]\nalpha=1\n[Second]\nx=1\n"));
        QCOMPARE(Captions(window_->slbIni), (std::vector<std::string>{"First", "Second"}));
    }

    void renameShowsBothLinesAndExistingSectionGetsTheIdent()
    {
        View("[café]\na=1\n");
        // The section name is not plain ASCII, which the case-insensitive match below relies on.
        Click(0, 0);
        prompts_.Inputs.push_back(std::string("b=1"));
        Press(window_->sbEditIIdent);
        // Changing a=1 to a new name adds b=1 after it and leaves a=1 in place. The pane shows
        // both lines and selects the new one.
        QCOMPARE(ReadAll(ini_), QByteArray("[café]\na=1\nb=1\n"));
        QCOMPARE(window_->slbIni->Sections().Section(0).SubItems, (std::vector<std::string>{"a=1", "b=1"}));
        QCOMPARE(window_->Selection().IniIdentLine, std::string("b=1"));

        // Names match ignoring case beyond A to Z: no second section.
        prompts_.Dialogs.push_back([](TfmNewSection& d) {
            d.edSectionName->SetText(QString::fromUtf8("CAFÉ"));
            d.edSubitemString->SetText("c=3");
            return 1;
        });
        Press(window_->sbInsertISection);
        // CAFÉ matched the existing café, so c=3 joined that section instead of starting a second
        // one.
        QCOMPARE(ReadAll(ini_), QByteArray("[café]\na=1\nb=1\nc=3\n"));
        QCOMPARE(Captions(window_->slbIni), std::vector<std::string>{"café"});
    }

    void textThatLooksLikeRichTextShowsAsItStands()
    {
        // The value begins like an RTF group. The selection must hold it as plain characters,
        // braces and backslash included.
        View("[S]\nlogo={\\rtf1 bold}\n");
        Click(0, 0);
        QCOMPARE(window_->Selection().IniIdentLine, std::string("logo={\\rtf1 bold}"));
    }

    void bigFilesShowWhole()
    {
        QByteArray text;
        // 2000 small sections plus one section with a 5000-character value make 2001 sections in
        // all.
        for (int i = 0; i < 2000; ++i) text += "[Section number " + QByteArray::number(i) + "]\nk=v\n";
        text += "[Long]\nvalue=" + QByteArray(5000, 'x') + "\n";
        View(text);
        QCOMPARE(window_->slbIni->Sections().Count(), 2001);
        // "value=" is 6 characters, so the whole line is 5006. Nothing was cut.
        QCOMPARE(window_->slbIni->Sections().Section(2000).SubItems.at(0).size(), size_t(6 + 5000));
    }

    void utf16FilesStayUtf16_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little endian") << false;
        QTest::newRow("big endian") << true;
    }
    void utf16FilesStayUtf16()
    {
        QFETCH(bool, bigEndian);
        // Has a comment line, CRLF endings and non-ASCII text, all encoded in the byte order under
        // test.
        View(Utf16(QString::fromUtf8("; note\r\n[Général]\r\nNom=Zoë\r\n"), bigEndian));
        QCOMPARE(Captions(window_->slbIni), std::vector<std::string>{"Général"});
        Click(0, 0);
        QCOMPARE(window_->Selection().IniIdentLine, std::string("Nom=Zoë"));
        prompts_.Inputs.push_back(std::string("Nom=Anaïs"));
        Press(window_->sbEditIIdent);
        // After the edit the file is still UTF-16 in the same byte order. The comment and CRLF
        // endings are kept, and only the value changed.
        QCOMPARE(ReadAll(ini_), Utf16(QString::fromUtf8("; note\r\n[Général]\r\nNom=Anaïs\r\n"), bigEndian));
    }

    void legacyTextIsWindows1252()
    {
        View("[S]\nname=caf\xE9\nother=\x80\n");
        Click(0, 0);
        // The pane's sub item keeps the file's single byte 0xE9. The prompt shows the same line
        // read as Windows-1252, which is why the log reads café.
        QCOMPARE(window_->slbIni->Sections().Section(0).SubItems.at(0), std::string("name=caf\xE9"));
        prompts_.Inputs.push_back(std::string("name=thé"));
        Press(window_->sbEditIIdent);
        QCOMPARE(prompts_.Log.front(), std::string("Input: Change values / New value / name=café"));
        // The new text is written back as one byte per character. The untouched other line keeps
        // its byte 0x80 exactly.
        QCOMPARE(ReadAll(ini_), QByteArray("[S]\nname=th\xE9\nother=\x80\n"));
        // A character the code page has not: refused, nothing written.
        prompts_.Inputs.push_back(std::string("name=łódź"));
        // No input is queued after the first one was consumed, so this press takes name=łódź,
        // which Windows-1252 cannot hold.
        Press(window_->sbEditIIdent);
        QVERIFY2(QString::fromStdString(prompts_.Log.back()).contains("Windows-1252"), prompts_.Log.back().c_str());
        // The refusal left the file byte for byte as it was after the first edit.
        QCOMPARE(ReadAll(ini_), QByteArray("[S]\nname=th\xE9\nother=\x80\n"));
    }

    void fileChangedBehindTheProgramIsNotOverwritten()
    {
        View("[User]\nHome=/home/alice\n");
        Click(0, 0);
        // The file changes on disk after the pane read it, so the pane still shows alice.
        WriteAll(ini_, "[User]\nHome=/home/bob\n");
        prompts_.Confirms = {true};
        Press(window_->sbRemoveIIdent);
        // The confirmation still names the line as it was read, before the command found the
        // change.
        QCOMPARE(prompts_.Log.at(0), std::string("Confirm: Delete Ident Home=/home/alice ?"));
        QVERIFY2(QString::fromStdString(prompts_.Log.back()).contains("changed on disk"), prompts_.Log.back().c_str());
        // The delete was not written over bob's line.
        QCOMPARE(ReadAll(ini_), QByteArray("[User]\nHome=/home/bob\n"));
        // The pane shows what the file holds now.
        QCOMPARE(window_->slbIni->Sections().Section(0).SubItems, std::vector<std::string>{"Home=/home/bob"});
    }

    void removedFileIsNotMadeAgain()
    {
        View("[User]\nHome=/home/alice\n");
        Click(0, 0);
        // The file is gone between the view and the edit.
        QVERIFY(QFile::remove(ini_));
        prompts_.Inputs.push_back(std::string("Home=/root"));
        Press(window_->sbEditIIdent);
        QVERIFY2(QString::fromStdString(prompts_.Log.back()).contains("no longer exists"), prompts_.Log.back().c_str());
        // The failed edit did not create the file again, and the pane emptied itself with the same
        // note a missing file gets on view.
        QVERIFY(!QFile::exists(ini_));
        QCOMPARE(window_->slbIni->Sections().Count(), 0);
        QCOMPARE(window_->lblIniNote->text(), QString("File not found"));
    }

    void paneFollowsTheFileOnDisk()
    {
        View("[A]\nx=1\n[B]\ny=2\n");
        Click(1, 0);
        WriteAll(ini_, "[A]\nx=1\nz=3\n[B]\ny=2\n");
        // QTRY_COMPARE runs the event loop until the pane has picked up the change on disk, or it
        // times out.
        QTRY_COMPARE(window_->slbIni->Sections().Section(0).SubItems.size(), size_t(2));
        // B stays expanded and its line selected.
        QCOMPARE(window_->slbIni->Sections().Section(1).State, lssExpanded);
        // The reload kept the selection on the same line in B, even though a line was added above
        // it in A.
        QCOMPARE(window_->Selection().IniIdentLine, std::string("y=2"));
        QVERIFY(QFile::remove(ini_));
        QTRY_COMPARE(window_->lblIniNote->text(), QString("File not found"));
        QCOMPARE(window_->slbIni->Sections().Count(), 0);
    }
};

int main(int argc, char** argv)
{
    // Built by hand instead of with QTEST_MAIN, so the tests run under the program's own
    // application class.
    TApplication app(argc, argv);
    TestIniPane test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inipane.moc"
