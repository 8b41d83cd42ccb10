#pragma once
// The fixture of the command tests: a main window on a favorites file with
// WORK (a hand-kept INI file and another file) and an empty section TOOLS.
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

class TCommandTestBase {
protected:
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

    void Open()
    {
        fixture_.Init();
        OpenWindow();
    }
    void Close()
    {
        if (window_) {
            QFile::remove(favorites_);
            window_->close();
            window_.reset();
        }
        fixture_.Cleanup();
    }
};
