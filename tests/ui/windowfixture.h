#pragma once
// The shared fixture of the main window tests: a private folder per test,
// scripted prompts, the section editor dialog, and main windows opened on a
// favorites file. Call Init() from the test object's init() and Cleanup()
// from its cleanup(), after closing the windows.
#include "app/ini_u.h"
#include "dialogs/newsection_u.h"
#include "scriptedprompts.h"
#include "tests/kit/testkit.h"
#include "uitestutil.h"

#include <memory>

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
