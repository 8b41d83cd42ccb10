// Find in both panes, driven by keys as a person would: Ctrl+F, typing, F3,
// Shift+F3, Enter, Escape; matches in collapsed sections, repeated names,
// wrapping at the ends, the options, and an edit command acting on what was
// found.
#include "app/application.h"
#include "controls/findbar.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

const QByteArray kIni = "; settings\n"
                        "[Alpha]\n"
                        "name=one\n"
                        "other=x\n"
                        "[Beta]\n"
                        "Name=two\n"
                        "; a comment naming name\n"
                        "[alpha]\n"
                        "NAME=three\n"
                        "value=name\n";

}  // namespace

class TestFind : public QObject {
    Q_OBJECT

private:
    TWindowFixture fixture_;
    TScriptedPrompts& prompts_ = fixture_.Prompts;
    std::unique_ptr<TfmMain> window_;
    QString ini_;
    QString favorites_;

    void Open(const QByteArray& ini)
    {
        ini_ = fixture_.Path("file.ini");
        WriteAll(ini_, ini);
        favorites_ = fixture_.Path("fav.INI");
        WriteAll(favorites_, "[SECTIONS]\nCOUNT=2\n"
                             "[SECTION1]\nCAPTION=EDITORS\nSUBITEMCOUNT=2\nSUBITEM1=" +
                                 ini_.toUtf8() +
                                 "\nSUBITEM2=/opt/vim/vim.ini\n"
                                 "[SECTION2]\nCAPTION=TOOLS\nSUBITEMCOUNT=1\nSUBITEM1=/opt/make/vim2.ini\n");
        window_ = fixture_.Open(favorites_);
    }
    void View()
    {
        ViewFirstFavorite(*window_);
        QCOMPARE(window_->edIniFile->text(), ini_);
    }
    // A key pressed where the focus is.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        KeyAtFocus(window_.get(), key, modifiers);
    }
    void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
    // The selected entry of the INI pane, checked the way the window's
    // commands see it: the selection values and the row of the list.
    void ExpectIniAt(int section, int sub, const std::string& line, const QString& note)
    {
        const TSectionListModel& list = window_->slbIni->Sections();
        QCOMPARE(list.Section(section).State, lssExpanded);
        QCOMPARE(list.ItemIndex(), list.SectionRow(section) + 1 + sub);
        QCOMPARE(window_->Selection().IniSectionIndex, section);
        QCOMPARE(window_->Selection().IniSubItemIndex, sub);
        QCOMPARE(window_->Selection().IniIdentLine, line);
        QCOMPARE(window_->StatusNote(), note);
    }

private slots:
    void init() { fixture_.Init(); }
    void cleanup()
    {
        if (window_) window_->close();
        window_.reset();
        fixture_.Cleanup();
    }

    void iniPaneFindsAcrossCollapsedSectionsAndWraps()
    {
        Open(kIni);
        View();
        ClickRow(window_->slbIni, 0);  // the INI pane has the focus; Alpha expands
        QCOMPARE(window_->slbIni->Sections().Section(1).State, lssContracted);

        Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window_->fbIni->isVisible());
        QVERIFY(!window_->fbFavorites->isVisible());
        QCOMPARE(QApplication::focusWidget(), window_->fbIni->Field());
        QVERIFY(window_->fbIni->y() >= window_->edIniFile->geometry().bottom());

        Type("nam");
        ExpectIniAt(0, 0, "name=one", "1 of 4");
        Type("e");  // still a match: stays
        ExpectIniAt(0, 0, "name=one", "1 of 4");
        Key(Qt::Key_F3);
        ExpectIniAt(1, 0, "Name=two", "2 of 4");  // Beta was collapsed
        Key(Qt::Key_F3);
        ExpectIniAt(2, 0, "NAME=three", "3 of 4");
        Key(Qt::Key_Return);
        ExpectIniAt(2, 1, "value=name", "4 of 4");
        Key(Qt::Key_F3);
        ExpectIniAt(0, 0, "name=one", "1 of 4 (passed the bottom, went on from the top)");
        Key(Qt::Key_F3, Qt::ShiftModifier);
        ExpectIniAt(2, 1, "value=name", "4 of 4 (passed the top, went on from the bottom)");
        Key(Qt::Key_Return, Qt::ShiftModifier);
        ExpectIniAt(2, 0, "NAME=three", "3 of 4");

        // Options: names only, then values only, then match case, whole words.
        window_->fbIni->Scope()->setCurrentIndex(2);
        ExpectIniAt(2, 1, "value=name", "1 of 1");
        window_->fbIni->Scope()->setCurrentIndex(1);
        ExpectIniAt(0, 0, "name=one", "1 of 3 (passed the bottom, went on from the top)");
        window_->fbIni->Scope()->setCurrentIndex(0);
        QTest::mouseClick(window_->fbIni->MatchCase(), Qt::LeftButton);
        QVERIFY(window_->fbIni->MatchCase()->isChecked());
        window_->fbIni->Field()->setFocus();
        Key(Qt::Key_A, Qt::ControlModifier);
        Type("NAME");
        ExpectIniAt(2, 0, "NAME=three", "1 of 1");
        QTest::mouseClick(window_->fbIni->MatchCase(), Qt::LeftButton);
        window_->fbIni->WholeWords()->setChecked(true);
        window_->fbIni->Field()->setFocus();
        Key(Qt::Key_A, Qt::ControlModifier);
        Type("nam");
        QCOMPARE(window_->StatusNote(), QStringLiteral("not found"));
        ExpectIniAt(2, 0, "NAME=three", "not found");  // the selection stays where it was
        window_->fbIni->WholeWords()->setChecked(false);
        Type("e");
        ExpectIniAt(2, 0, "NAME=three", "3 of 4");

        // Escape closes the bar; the selection stays, and a command acts on it.
        Key(Qt::Key_Escape);
        QVERIFY(!window_->fbIni->isVisible());
        QCOMPARE(QApplication::focusWidget(), window_->slbIni);
        ExpectIniAt(2, 0, "NAME=three", "");
        prompts_.Confirms = {true};
        QTest::mouseClick(window_->sbRemoveIIdent, Qt::LeftButton);
        QCOMPARE(prompts_.Log.back(), std::string("Confirm: Delete Ident NAME=three ?"));
        QVERIFY(!ReadAll(ini_).contains("NAME=three"));
        QVERIFY(ReadAll(ini_).contains("value=name"));

        // F3 with the bar closed goes on with the last text, over what the file now holds.
        Key(Qt::Key_F3);
        QVERIFY(window_->fbIni->isVisible());
        QVERIFY2(window_->StatusNote().contains(QStringLiteral(" of 3")), qPrintable(window_->StatusNote()));
        QVERIFY(QString::fromStdString(window_->Selection().IniIdentLine).contains("name", Qt::CaseInsensitive));
    }

    void favoritesPaneFindsCaptionsAndPaths()
    {
        Open(kIni);
        ClickRow(window_->slbFavorites, 0);  // the favorites pane has the focus
        Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(window_->fbFavorites->isVisible());
        QVERIFY(!window_->fbIni->isVisible());
        Type("vim");
        QCOMPARE(window_->Selection().FavFileName, std::string("/opt/vim/vim.ini"));
        QCOMPARE(window_->StatusNote(), QStringLiteral("1 of 2"));
        Key(Qt::Key_F3);
        const TSectionListModel& list = window_->slbFavorites->Sections();
        QCOMPARE(list.Section(1).State, lssExpanded);
        QCOMPARE(window_->Selection().FavSectionName, std::string("TOOLS"));
        QCOMPARE(window_->Selection().FavFileName, std::string("/opt/make/vim2.ini"));
        QCOMPARE(window_->StatusNote(), QStringLiteral("2 of 2"));

        // Captions are the names: "tools" in names only is the section itself.
        window_->fbFavorites->Scope()->setCurrentIndex(1);
        window_->fbFavorites->Field()->setFocus();
        Key(Qt::Key_A, Qt::ControlModifier);
        Type("tools");
        QCOMPARE(list.ItemIndex(), list.SectionRow(1));
        QCOMPARE(window_->StatusNote(), QStringLiteral("1 of 1"));
        Key(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), window_->slbFavorites);
        QCOMPARE(list.ItemIndex(), list.SectionRow(1));
    }
};

QTEST_MAIN(TestFind)
#include "tst_find.moc"
