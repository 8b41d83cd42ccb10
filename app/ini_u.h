#pragma once
// The main window: the favorites pane on the left, the INI pane on the right,
// three tool bars and the status bar. Every user action arrives as one of the
// handlers below.
#include "app/core/selection.h"
#include "inifile/strpharser.h"

#include <QMainWindow>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QSplitter;
class QStatusBar;
class TFilenameEdit;
class TSectionListBox;
class TSectionListModel;
class TSpeedBar;
class TSpeedItem;
class TfmNewSection;
class TFavoritesCommands;
class TIniCommands;
class TIniPane;
class TFindBar;
class TFavoritesHistory;
class TUndoHistory;
class QLineEdit;
enum class TGlyph;

class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // `favoritesFile` empty: DefaultFavoritesFile(), beside the executable or
    // in the user's configuration folder.
    explicit TfmMain(std::string favoritesFile = {}, QWidget* parent = nullptr);
    ~TfmMain() override;

    QFrame* Panel1;
    QSplitter* Splitter1;
    TSectionListBox* slbFavorites;
    QFrame* Panel3;
    TSectionListBox* slbIni;
    QLineEdit* edIniFile;  // the path of the file the INI pane shows
    QLabel* lblIniNote;    // what became of it, when it could not be read
    QFrame* Panel2;
    TSpeedBar* SpeedBar1;
    TSpeedItem* SpeedItem1;
    TSpeedItem* SpeedItem2;
    TSpeedItem* SpeedItem3;
    TSpeedItem* SpeedItem4;
    TSpeedItem* SpeedItem5;
    TSpeedBar* SpeedBar2;
    TSpeedItem* sbInsertISection;
    TSpeedItem* sbRemoveISection;
    TSpeedItem* sbInsertIIdent;
    TSpeedItem* sbRemoveIIdent;
    TSpeedItem* sbEditIIdent;
    // The window's splitter, separator "=". The edit routines split ident
    // lines at their first "=" (SplitIdentLine), which keeps values holding "=".
    TStrPharser StrPharser;
    QFrame* Panel4;
    TSpeedBar* SpeedBar3;
    TSpeedItem* sbRemoveFSection;
    TSpeedItem* sbRemoveFIdent;
    TSpeedItem* sbEditFIdent;
    TFilenameEdit* FilenameEdit1;
    TSpeedItem* sbAddFileToFSection;
    TSpeedItem* sbViewFFile;
    QStatusBar* StatusBar1;
    TSpeedItem* sbAddFileToFNewSection;
    // The find bars over the two lists (Ctrl+F), hidden until opened.
    TFindBar* fbFavorites;
    TFindBar* fbIni;

    // The eight selection values.
    const TSelectionState& Selection() const { return sel_.Values; }
    // Text of a status bar panel, 0 to 3.
    QString StatusPanelText(int panel) const;
    const std::string& FavoritesFile() const { return favoritesFile_; }
    // The file the INI pane shows and the edit commands write to; "" when none.
    std::string CurrentIniFile() const;
    TIniPane& IniPane() { return *iniPane_; }
    // Shows `path` in the INI pane the way clicking it in the favorites pane
    // and "View Selected File" would; the edit commands then write to it.
    void OpenIniFile(const std::string& path);
    // The status bar's note beside the four panels: what a find found, what
    // an undo or redo did.
    QString StatusNote() const;

public slots:
    void FormCreate();
    void FormClose();
    void slbFavoritesClick();
    void slbFavoritesSubItemClick(int sectionidx, int subitemidx);
    void slbIniClick();
    void slbIniSubItemClick(int sectionidx, int subitemidx);
    void SpeedItem1Click();
    void SpeedItem2Click();
    void SpeedItem3Click();
    void SpeedItem4Click();
    void SpeedItem5Click();
    void sbRemoveFSectionClick();
    void sbRemoveFIdentClick();
    void sbEditFIdentClick();
    void sbAddFileToFSectionClick();
    void sbAddFileToFNewSectionClick();
    void sbViewFFileClick();
    void sbInsertISectionClick();
    void sbRemoveISectionClick();
    void sbInsertIIdentClick();
    void sbRemoveIIdentClick();
    void sbEditIIdentClick();
    void FilenameEdit1BeforeDialog(QString& name, bool& action);
    // Ctrl+F, F3, Shift+F3: in the favorites pane while it has the focus,
    // otherwise in the INI pane.
    void FindClick();
    void FindNextClick();
    void FindPreviousClick();
    // Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y: the favorites list while its pane has
    // the focus, otherwise the file the INI pane shows.
    void UndoClick();
    void RedoClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One tool bar button: the member that holds it, its object name, its left
    // edge, glyph, hint, caption and handler, and its keys ("" for none) with
    // the list that must have the focus for them (null: anywhere in the window).
    struct TBarItem {
        TSpeedItem* TfmMain::*Member;
        const char* Name;
        int Left;
        TGlyph Glyph;
        const char* Hint;
        const char* Caption;
        void (TfmMain::*Handler)();
        const char* Keys = "";
        TSectionListBox* TfmMain::*Scope = nullptr;
    };
    void AddBarItems(TSpeedBar* bar, std::initializer_list<TBarItem> items);
    QFrame* BuildFavoritesPane();
    QFrame* BuildIniPane();
    void BuildStatusBar();
    void AddKeys();
    std::vector<std::pair<TSpeedItem*, TBarItem>> barItems_;
    void ApplyListSettings();
    void ConnectLists();
    // A pane entry selected without a click: the selection follows as if clicked.
    void IniEntrySelected(int section, int sub);
    TSectionListModel& Favorites();
    TSectionListModel& Ini();
    void BuildFindBars();
    void BuildShortcuts();
    bool FavoritesPaneFocused() const;
    TFindBar* FindBarInUse() const;
    void SetStatusNote(const QString& note);
    // Runs a favorites command, recording its change of the list for undo.
    void RecordFavorites(const std::string& label, const std::function<void()>& command);

    std::string favoritesFile_;
    TSelection sel_;
    std::unique_ptr<TIniPane> iniPane_;
    std::unique_ptr<TFavoritesCommands> favoritesCommands_;
    std::unique_ptr<TIniCommands> iniCommands_;
    QLabel* statusPanels_[4] = {};
    QLabel* statusNote_ = nullptr;
    std::unique_ptr<TUndoHistory> iniHistory_;
    std::unique_ptr<TFavoritesHistory> favoritesHistory_;
};

extern TfmMain* fmMain;
extern TfmNewSection* fmNewSection;
