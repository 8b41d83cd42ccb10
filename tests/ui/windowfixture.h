#pragma once
// The shared fixture of the main window tests: a private folder per test,
// scripted prompts, the section editor dialog, and main windows opened on a
// favorites file. Call Init() from the test object's init() and Cleanup()
// from its cleanup(), after closing the windows.
#include "app/ini_u.h"
#include "controls/speedbar.h"
#include "dialogs/newsection_u.h"
#include "scriptedprompts.h"
#include "tests/kit/testkit.h"
#include "uitestutil.h"

#include <memory>

// Views the first file of the first favorites section, as a user does: a
// click on the section, one on the file, then "View Selected File".
inline void ViewFirstFavorite(TfmMain& window)
{
    ClickRow(window.slbFavorites, 0);
    ClickRow(window.slbFavorites, 1);
    QTest::mouseClick(window.sbViewFFile, Qt::LeftButton);
}

// Clicks an entry of a list: a section header (sub -1), which stays expanded,
// or one of its lines, expanding the section first.
inline void ClickEntry(TSectionListBox* list, int section, int sub = -1)
{
    const TSectionListModel& model = list->Sections();
    if (model.Section(section).State != lssExpanded) ClickRow(list, model.SectionRow(section));
    if (sub < 0) {
        ClickRow(list, model.SectionRow(section));
        ClickRow(list, model.SectionRow(section));  // twice: expanded as before
        return;
    }
    const int row = model.SectionRow(section) + 1 + sub;
    list->ScrollToRow(row);
    ClickRow(list, row);
}

// A key pressed where the focus is (on `fallback` when nothing has it).
inline void KeyAtFocus(QWidget* fallback, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : fallback, key, modifiers);
}

class TWindowFixture {
public:
    TScriptedPrompts Prompts;

    void Init()
    {
        dir_ = std::make_unique<qvtest::TempDir>();
        Prompts = TScriptedPrompts();
        SetAppPrompts(&Prompts);
        dialog_ = new TfmNewSection;
        fmNewSection = dialog_;
    }

    void Cleanup()
    {
        SetAppPrompts(nullptr);
        delete dialog_;
        dialog_ = nullptr;
        fmNewSection = nullptr;
        dir_.reset();
    }

    QString Path(const QString& name) const { return QString::fromStdString(*dir_ / name.toStdString()); }
    TfmNewSection* Dialog() const { return dialog_; }

    // A shown, active main window on the favorites file.
    std::unique_ptr<TfmMain> Open(const QString& favorites, QSize size = QSize(900, 600))
    {
        auto window = std::make_unique<TfmMain>(favorites.toStdString());
        window->resize(size);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get())) qWarning("main window not active");
        return window;
    }

private:
    std::unique_ptr<qvtest::TempDir> dir_;
    TfmNewSection* dialog_ = nullptr;
};
