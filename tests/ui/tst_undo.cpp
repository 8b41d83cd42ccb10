// Undo and redo of the INI edits and of the favorites commands: the file's
// bytes after each step (edit, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z) in every kind
// of file, a refusal after an outside change, and the favorites list.
#include "app/application.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QtTest>

namespace {

// Writes a byte order mark, then each UTF-16 unit as two bytes in the chosen order. For example,
// 'A' gives 41 00 little endian and 00 41 big endian.
QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

// The order must match the buttons array in Run, because that array is indexed by an Edit value.
enum Edit { InsertSection, RemoveSection, InsertIdent, DeleteIdent, ChangeIdent };

}  // namespace

// Lets Edit be used as a QTest data column.
Q_DECLARE_METATYPE(Edit)

class TestUndo : public QObject {
    Q_OBJECT

private:
    TWindowFixture fixture_;
    // This is a reference into fixture_, which is declared above it and so is built first.
    TScriptedPrompts& prompts_ = fixture_.Prompts;
    std::unique_ptr<TfmMain> window_;
    QString ini_;
    QString favorites_;

    // The window views ini_; `exists` false: the file is not there yet.
    void View(const QByteArray& content, bool exists = true)
    {
        // When exists is false nothing is written, so the edit has to create the file.
        ini_ = fixture_.Path("file.ini");
        if (exists) WriteAll(ini_, content);
        favorites_ = fixture_.Path("fav.INI");
        // ini_ is the first line of the WORK section, so ViewFirstFavorite opens it.
        WriteAll(favorites_, "[SECTIONS]\nCOUNT=2\n"
                             "[SECTION1]\nCAPTION=WORK\nSUBITEMCOUNT=2\nSUBITEM1=" +
                                 ini_.toUtf8() +
                                 "\nSUBITEM2=/opt/other.ini\n"
                                 "[SECTION2]\nCAPTION=HOME\nSUBITEMCOUNT=1\nSUBITEM1=/home/me.ini\n");
        window_ = fixture_.Open(favorites_);
        ViewFirstFavorite(*window_);
        QCOMPARE(window_->edIniFile->text(), ini_);
    }
    void Click(int section, int sub = -1) { ClickEntry(window_->slbIni, section, sub); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        KeyAtFocus(window_.get(), key, modifiers);
    }
    // Queues the scripted answer that the command's prompt will use, selects the target, then
    // clicks the button for that edit. For inserts, "New|n=1" gives the section name "New" and the
    // line "n=1", while "b=2" with no bar gives only the line.
    void Run(Edit edit, int section, int sub, const std::string& text)
    {
        switch (edit) {
        case InsertSection:
        case InsertIdent:
            prompts_.Dialogs.push_back([text](TfmNewSection& d) {
                const auto eq = text.find('|');
                if (eq != std::string::npos) d.edSectionName->SetText(QString::fromStdString(text.substr(0, eq)));
                d.edSubitemString->SetText(QString::fromStdString(text.substr(eq == std::string::npos ? 0 : eq + 1)));
                return 1;
            });
            break;
        case RemoveSection:
        case DeleteIdent:
            // Exactly one yes, for the one confirmation that a remove asks for.
            prompts_.Confirms = {true};
            break;
        case ChangeIdent:
            prompts_.Inputs.push_back(text);
            break;
        }
        // A negative section leaves the selection as it is; the new section rows use this.
        if (section >= 0) Click(section, sub);
        TSpeedItem* const buttons[] = {window_->sbInsertISection, window_->sbRemoveISection, window_->sbInsertIIdent,
                                       window_->sbRemoveIIdent, window_->sbEditIIdent};
        QTest::mouseClick(buttons[edit], Qt::LeftButton);
    }

private slots:
    void init() { fixture_.Init(); }
    // The window is closed before the fixture cleans up, as the fixture requires.
    void cleanup()
    {
        if (window_) window_->close();
        window_.reset();
        fixture_.Cleanup();
    }

    void editUndoRedoGiveBackTheExactBytes_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("sub");
        QTest::addColumn<QString>("text");   // line typed; "Section|line" for a new section
        QTest::addColumn<QString>("label");  // what the status bar names

        // Comments, padding, a tab, a blank line, a repeated key and no final line end: undo must
        // give every byte of this back.
        const QByteArray crlf = "; settings, kept as they are\r\n"
                                "[Main]   ; the main one\r\n"
                                "  Name = Vim\t; spaced\r\n"
                                "\r\n"
                                "Name=Vim\r\n"
                                "[Other]\r\n"
                                "x=1";  // no line end at the end
        QTest::newRow("CRLF with comments: delete the second Name")
            << crlf << true << DeleteIdent << 0 << 1 << QString() << "Delete Ident Name=Vim";
        QTest::newRow("CRLF with comments: change") << crlf << true << ChangeIdent << 1 << 0 << "x=2"
                                                    << "Change Ident x=1 to x=2";
        QTest::newRow("CRLF with comments: new section") << crlf << true << InsertSection << -1 << -1 << "New|n=1"
                                                         << "Insert Section New";
        QTest::newRow("UTF-16LE: change")
            << Utf16(QStringLiteral("[Sec]\r\nk=\u00E9\r\n; \u2603\r\n"), false) << true << ChangeIdent << 0 << 0
            << QStringLiteral("k=\u00FC") << QStringLiteral("Change Ident k=\u00E9 to k=\u00FC");
        QTest::newRow("UTF-16BE: remove section") << Utf16(QStringLiteral("[A]\na=1\n[B]\nb=2\n"), true) << true
                                                  << RemoveSection << 1 << -1 << QString() << "Remove Section B";
        QTest::newRow("UTF-8 with mark: insert ident")
            << QByteArray("\xEF\xBB\xBF[S]\na=1\n") << true << InsertIdent << 0 << -1 << "b=2"
            << "Insert Ident b=2";
        QTest::newRow("Windows-1252: delete") << QByteArray("[Caf\xE9]\nn\xE9=1\nz=2\n") << true << DeleteIdent << 0
                                              << 0 << QString() << QStringLiteral("Delete Ident n\u00E9=1");
        // Before is empty and the file is missing; undoing has to remove the file that the edit
        // created.
        QTest::newRow("no file yet: new section") << QByteArray() << false << InsertSection << -1 << -1 << "First|a=1"
                                                  << "Insert Section First";
    }

    void editUndoRedoGiveBackTheExactBytes()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, exists);
        QFETCH(Edit, edit);
        QFETCH(int, section);
        QFETCH(int, sub);
        QFETCH(QString, text);
        QFETCH(QString, label);
        View(before, exists);
        Run(edit, section, sub, text.toStdString());
        const QByteArray after = ReadAll(ini_);
        // If the edit did not happen, the last prompt logged becomes the failure message.
        const std::string last = prompts_.Log.empty() ? std::string() : prompts_.Log.back();
        // For the row with no file, the bytes may match as both empty, so the file now existing
        // counts as a change.
        QVERIFY2(after != before || QFile::exists(ini_) != exists, last.c_str());
        // Undo follows the focus: the favorites test shows each pane keeps its own history.
        window_->slbIni->setFocus();

        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->StatusNote(), "Undone: " + label);
        QCOMPARE(QFile::exists(ini_), exists);
        QCOMPARE(ReadAll(ini_), before);
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(window_->StatusNote(), "Redone: " + label);
        QCOMPARE(ReadAll(ini_), after);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), before);
        // Ctrl+Shift+Z redoes too, in the same way as Ctrl+Y.
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ReadAll(ini_), after);
        // The pane follows the file.
        QCOMPARE(window_->slbIni->Sections().Count() > 0, true);
        QVERIFY(prompts_.Log.empty() || prompts_.Log.back().rfind("Quorvel:", 0) != 0);
    }

    // Two edits are undone in order, then every undo and redo is refused once the file no longer
    // holds what the last step left.
    void undoStepsBackThroughSeveralEditsAndRefusesAfterAnOutsideChange()
    {
        const QByteArray original = "[A]\r\na=1\r\nb=2\r\n";
        View(original);
        Run(DeleteIdent, 0, 0, "");
        const QByteArray one = ReadAll(ini_);
        Run(ChangeIdent, 0, 0, "b=3");
        const QByteArray two = ReadAll(ini_);
        QVERIFY(one != original && two != one);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), one);
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), original);
        Key(Qt::Key_Z, Qt::ControlModifier);
        // Past the first edit there is nothing left, and the file is not touched.
        QCOMPARE(window_->StatusNote(), QStringLiteral("Nothing to undo"));
        QCOMPARE(ReadAll(ini_), original);
        // After the two undos, redo goes forward again, to the state after the first edit.
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), one);

        // Someone else writes the file: neither undo nor redo overwrites it.
        const QByteArray outside = "[A]\r\nb=2\r\n; theirs\r\n";
        WriteAll(ini_, outside);
        // Cleared so that the log holds only the refusals that follow.
        prompts_.Log.clear();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), outside);
        // Exactly one prompt, and it names the step that cannot be undone.
        QCOMPARE(prompts_.Log.size(), size_t(1));
        QVERIFY2(prompts_.Log.back().find("was changed by another program after \"Delete Ident a=1\"") !=
                     std::string::npos,
                 prompts_.Log.back().c_str());
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), outside);
        // Redo is refused too, with a second prompt.
        QCOMPARE(prompts_.Log.size(), size_t(2));

        // Put back as it was, the file can be undone again.
        WriteAll(ini_, one);
        // Writing back exactly the bytes the step left is enough for undo to go on, even though
        // the file was written again.
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadAll(ini_), original);
    }

    // Removing a favorites entry or section is undone only from the favorites pane, and the
    // favorites file is rewritten at each step.
    void favoritesCommandsUndoInTheFavoritesPane()
    {
        View("[A]\na=1\n");
        // Reads the section's current sub items each time it is called, so it shows every change.
        const auto items = [this](int section) { return window_->slbFavorites->Sections().Section(section).SubItems; };
        const std::vector<std::string> work = items(0);
        QCOMPARE(work.size(), size_t(2));
        // WORK is expanded, so row 0 is its header, row 1 ini_ and row 2 the second path.
        ClickRow(window_->slbFavorites, 2);  // /opt/other.ini
        prompts_.Confirms = {true};
        QTest::mouseClick(window_->sbRemoveFIdent, Qt::LeftButton);
        QCOMPARE(items(0), std::vector<std::string>{ini_.toStdString()});
        QVERIFY(ReadAll(favorites_).contains("SUBITEMCOUNT=1\n"));

        // The INI pane has nothing to undo; the favorites pane has.
        window_->slbIni->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->StatusNote(), QStringLiteral("Nothing to undo"));
        window_->slbFavorites->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->StatusNote(), QStringLiteral("Undone: Delete Ident /opt/other.ini"));
        QCOMPARE(items(0), work);
        QVERIFY(ReadAll(favorites_).contains("SUBITEMCOUNT=2\n"));
        QVERIFY(ReadAll(favorites_).contains("SUBITEM2=/opt/other.ini"));
        // Redo in the favorites pane takes the path away again.
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(items(0), std::vector<std::string>{ini_.toStdString()});
        QVERIFY(ReadAll(favorites_).contains("SUBITEMCOUNT=1\n"));

        // A whole section comes back with its paths.
        ClickRow(window_->slbFavorites, window_->slbFavorites->Sections().SectionRow(1));
        prompts_.Confirms = {true};
        QTest::mouseClick(window_->sbRemoveFSection, Qt::LeftButton);
        QCOMPARE(window_->slbFavorites->Sections().Count(), 1);
        window_->slbFavorites->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window_->StatusNote(), QStringLiteral("Undone: Remove Section HOME"));
        QCOMPARE(window_->slbFavorites->Sections().Count(), 2);
        QCOMPARE(items(1), std::vector<std::string>{"/home/me.ini"});
        QVERIFY(ReadAll(favorites_).contains("CAPTION=HOME"));
    }
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
