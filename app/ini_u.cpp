/*
 * Builds and runs the main window: a favorites pane and an INI pane side by side in a splitter,
 * over a four-panel status bar. Each pane has tool bars, a find bar and a section list. Buttons,
 * list clicks and shortcuts reach TfmMain handlers through Wire or RunHandler, so an error they
 * raise goes to the error box and the loop goes on. Click handlers store what was picked in sel_,
 * which the command objects read. Favorites commands run inside RecordFavorites for undo; the INI
 * commands get their own history.
 */
#include "app/ini_u.h"

#include "app/application.h"
#include "app/glyphs.h"
#include "base/errors.h"
#include "base/qtext.h"
#include "controls/core/sectionlist.h"
#include "controls/editn.h"
#include "controls/findbar.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "dialogs/filenameedit.h"
#include "dialogs/newsection_u.h"
#include "dialogs/prompts.h"
#include "favorites/favoritescommands.h"
#include "favorites/favoritesfile.h"
#include "favorites/favoriteshistory.h"
#include "inipane/inicommands.h"
#include "inipane/inipane.h"
#include "inipane/undohistory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the live main window. The constructor sets it, and the destructor clears it only while
// it still points at that window.
TfmMain* fmMain = nullptr;
// The add and insert handlers dereference this, so it must point at a dialog before any of them
// runs.
TfmNewSection* fmNewSection = nullptr;

namespace {

// A pane frame: outer bevel raised, inner lowered, 2 pixels of border.
QFrame* PaneFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    return frame;
}

// A positive width fixes the panel at that width or at the text's hint width, whichever is larger,
// so a long caption is not cut. A width of 0 leaves the panel free to take the given stretch.
QLabel* StatusPanel(QStatusBar* bar, int width, bool lowered, const QString& text, int stretch)
{
    auto* label = new QLabel(text, bar);
    label->setFrameStyle(lowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    label->setMargin(1);
    label->setTextFormat(Qt::PlainText);
    if (width > 0) label->setFixedWidth(std::max(width, label->sizeHint().width()));
    bar->addWidget(label, stretch);
    return label;
}

// Connects a signal to a handler of the window; an error the handler raises is
// shown by the application's error box.
template <typename Sender, typename Signal, typename... Args>
void Wire(Sender* sender, Signal signal, TfmMain* window, void (TfmMain::*handler)(Args...))
{
    // The lambda takes the handler's own parameter types, so Qt matches the signal's arguments to
    // them. Passing window as the context object drops the connection when the window is
    // destroyed.
    QObject::connect(sender, signal, window,
                     [window, handler](Args... args) { RunHandler([&] { (window->*handler)(args...); }); });
}

}  // namespace

TfmMain::TfmMain(std::string favoritesFile, QWidget* parent)
    : QMainWindow(parent)
    , favoritesFile_(std::move(favoritesFile))
{
    fmMain = this;
    // An empty path means none was given, and the default favorites file is used.
    if (favoritesFile_.empty()) favoritesFile_ = DefaultFavoritesFile();
    setWindowTitle(QStringLiteral("Quorvel"));
    // The window font, used by every control that sets none, is the
    // desktop's font at the desktop's size: nothing is set here.
    StrPharser.SetSepChar("=");
    StrPharser.SetIncludeSepChar(false);

    resize(812, 476);
    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(5);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setOpaqueResize(true);
    centralLayout->addWidget(Splitter1);
    setCentralWidget(central);
    Splitter1->addWidget(BuildFavoritesPane());
    Splitter1->addWidget(BuildIniPane());
    // Only the INI pane takes extra width when the window grows. The sizes 250 + 557, plus the
    // 5-pixel handle, fill the initial width of 812.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({250, 557});
    BuildStatusBar();
    // Tab moves from the favorites list to the file chooser, then to the INI list.
    setTabOrder(slbFavorites, FilenameEdit1);
    setTabOrder(FilenameEdit1, slbIni);
    // These steps read both lists, every bar button and FilenameEdit1, so they must follow the
    // pane builders.
    ApplyListSettings();
    ConnectLists();
    AddKeys();

    // Both command objects get the same sel_ that the click handlers write; that is how a command
    // finds its target.
    favoritesCommands_ = std::make_unique<TFavoritesCommands>(Favorites(), sel_, favoritesFile_);
    // The INI pane shows a file's text as it stands, "{\" and all.
    slbIni->Sections().SetRichText(false);
    iniPane_ = std::make_unique<TIniPane>(slbIni, edIniFile, lblIniNote);
    connect(iniPane_.get(), &TIniPane::EntrySelected, this,
            [this](int section, int sub) { RunHandler([&] { IniEntrySelected(section, sub); }); });
    iniCommands_ = std::make_unique<TIniCommands>(*iniPane_, sel_);
    iniHistory_ = std::make_unique<TUndoHistory>();
    favoritesHistory_ = std::make_unique<TFavoritesHistory>();
    // Only the INI commands get a history here; favorites commands are recorded by RecordFavorites
    // around each call.
    iniCommands_->SetHistory(iniHistory_.get());
    BuildFindBars();
    BuildShortcuts();
    slbFavorites->setFocus();
    // Loading runs through RunHandler, so a failed load shows the error box and the window still
    // opens.
    RunHandler([this] { FormCreate(); });
}

TfmMain::~TfmMain()
{
    // The find bars call back into the window: not while it goes away.
    fbFavorites->OnSelect = nullptr;
    fbIni->OnSelect = nullptr;
    if (fmMain == this) fmMain = nullptr;
}

// Each item names the member that receives its button and the handler wired to clicks. It also
// names the keys and scope that AddKeys later reads back from barItems_.
void TfmMain::AddBarItems(TSpeedBar* bar, std::initializer_list<TBarItem> items)
{
    for (const TBarItem& item : items) {
        TSpeedItem* button = bar->AddItem(QString::fromLatin1(item.Name), item.Left, GlyphIcon(item.Glyph),
                                          QString::fromLatin1(item.Hint), QString::fromLatin1(item.Caption));
        // Stores the new button in the member the item names, e.g. sbRemoveFIdent for the Delete
        // Ident entry.
        this->*item.Member = button;
        // Tab reaches the buttons; Space presses them.
        button->setFocusPolicy(Qt::TabFocus);
        Wire(button, &QToolButton::clicked, this, item.Handler);
        barItems_.emplace_back(button, item);
    }
}

QFrame* TfmMain::BuildFavoritesPane()
{
    Panel1 = PaneFrame(Splitter1);
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumWidth(100);
    auto* paneLayout = new QVBoxLayout(Panel1);
    paneLayout->setContentsMargins(3, 3, 3, 3);
    paneLayout->setSpacing(0);
    Panel4 = new QFrame(Panel1);
    Panel4->setObjectName("Panel4");
    Panel4->setFixedHeight(58);
    auto* toolsLayout = new QVBoxLayout(Panel4);
    toolsLayout->setContentsMargins(1, 1, 1, 4);
    toolsLayout->setSpacing(3);
    SpeedBar3 = new TSpeedBar(Panel4);
    SpeedBar3->setObjectName("SpeedBar3");
    SpeedBar3->SetBtnWidth(24);
    AddBarItems(SpeedBar3,
                {
                    {&TfmMain::sbRemoveFSection, "sbRemoveFSection", 3, TGlyph::RemoveSection, "Remove Section", "",
                     &TfmMain::sbRemoveFSectionClick, "Shift+Del", &TfmMain::slbFavorites},
                    {&TfmMain::sbRemoveFIdent, "sbRemoveFIdent", 27, TGlyph::DeleteIdent, "Delete Ident", "",
                     &TfmMain::sbRemoveFIdentClick, "Del", &TfmMain::slbFavorites},
                    {&TfmMain::sbEditFIdent, "sbEditFIdent", 59, TGlyph::ChangeValue, "Change Ident Value", "",
                     &TfmMain::sbEditFIdentClick, "F2", &TfmMain::slbFavorites},
                    {&TfmMain::sbAddFileToFSection, "sbAddFileToFSection", 91, TGlyph::AddFile,
                     "Add File to this Section", "", &TfmMain::sbAddFileToFSectionClick, "Ins", &TfmMain::slbFavorites},
                    {&TfmMain::sbAddFileToFNewSection, "sbAddFileToFNewSection", 115, TGlyph::AddFileNewSection,
                     "Add file to a new Section", "", &TfmMain::sbAddFileToFNewSectionClick, "Shift+Ins",
                     &TfmMain::slbFavorites},
                    {&TfmMain::sbViewFFile, "sbViewFFile", 147, TGlyph::ViewFile, "View Selected File", "",
                     &TfmMain::sbViewFFileClick, "F5"},
                });
    toolsLayout->addWidget(SpeedBar3);
    FilenameEdit1 = new TFilenameEdit(Panel4);
    FilenameEdit1->setObjectName("FilenameEdit1");
    FilenameEdit1->setFixedHeight(21);
    // Before the file dialog opens, FilenameEdit1BeforeDialog resets its start folder.
    FilenameEdit1->OnBeforeDialog = [this](QString& name, bool& action) { FilenameEdit1BeforeDialog(name, action); };
    auto* chooserRow = new QHBoxLayout;
    chooserRow->setContentsMargins(3, 0, 2, 0);
    chooserRow->addWidget(FilenameEdit1);
    toolsLayout->addLayout(chooserRow);
    paneLayout->addWidget(Panel4);
    slbFavorites = new TSectionListBox(Panel1);
    slbFavorites->setObjectName("slbFavorites");
    paneLayout->addWidget(slbFavorites, 1);
    return Panel1;
}

QFrame* TfmMain::BuildIniPane()
{
    Panel3 = PaneFrame(Splitter1);
    Panel3->setObjectName("Panel3");
    Panel3->setMinimumWidth(100);
    auto* paneLayout = new QVBoxLayout(Panel3);
    paneLayout->setContentsMargins(3, 3, 3, 3);
    paneLayout->setSpacing(0);
    Panel2 = new QFrame(Panel3);
    Panel2->setObjectName("Panel2");
    Panel2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel2->setFixedHeight(66);
    Panel2->setMinimumWidth(460);
    auto* barsLayout = new QVBoxLayout(Panel2);
    barsLayout->setContentsMargins(1, 1, 1, 1);
    barsLayout->setSpacing(0);
    SpeedBar1 = new TSpeedBar(Panel2);
    SpeedBar1->setObjectName("SpeedBar1");
    SpeedBar1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SpeedBar1->SetBtnWidth(70);
    AddBarItems(
        SpeedBar1,
        {
            {&TfmMain::SpeedItem1, "SpeedItem1", 3, TGlyph::Clear, "", "&Clear", &TfmMain::SpeedItem1Click,
             "Ctrl+Shift+L"},
            {&TfmMain::SpeedItem2, "SpeedItem2", 73, TGlyph::Expand, "", "&Expand", &TfmMain::SpeedItem2Click,
             "Ctrl++"},
            {&TfmMain::SpeedItem3, "SpeedItem3", 143, TGlyph::Contract, "", "C&ontract", &TfmMain::SpeedItem3Click,
             "Ctrl+-"},
            {&TfmMain::SpeedItem4, "SpeedItem4", 213, TGlyph::Node3D, "", "3D Node", &TfmMain::SpeedItem4Click, ""},
            {&TfmMain::SpeedItem5, "SpeedItem5", 283, TGlyph::NodeFlat, "", "Flat Node", &TfmMain::SpeedItem5Click, ""},
        });
    barsLayout->addWidget(SpeedBar1);
    SpeedBar2 = new TSpeedBar(Panel2);
    SpeedBar2->setObjectName("SpeedBar2");
    SpeedBar2->SetBtnWidth(24);
    AddBarItems(SpeedBar2, {
                               {&TfmMain::sbInsertISection, "sbInsertISection", 3, TGlyph::InsertSection,
                                "Insert Section", "", &TfmMain::sbInsertISectionClick, "Shift+Ins", &TfmMain::slbIni},
                               {&TfmMain::sbRemoveISection, "sbRemoveISection", 27, TGlyph::RemoveSection,
                                "Remove Section", "", &TfmMain::sbRemoveISectionClick, "Shift+Del", &TfmMain::slbIni},
                               {&TfmMain::sbInsertIIdent, "sbInsertIIdent", 59, TGlyph::InsertIdent, "Insert Ident", "",
                                &TfmMain::sbInsertIIdentClick, "Ins", &TfmMain::slbIni},
                               {&TfmMain::sbRemoveIIdent, "sbRemoveIIdent", 83, TGlyph::DeleteIdent, "Delete Ident", "",
                                &TfmMain::sbRemoveIIdentClick, "Del", &TfmMain::slbIni},
                               {&TfmMain::sbEditIIdent, "sbEditIIdent", 115, TGlyph::ChangeValue, "Change Ident Value",
                                "", &TfmMain::sbEditIIdentClick, "F2", &TfmMain::slbIni},
                           });
    barsLayout->addWidget(SpeedBar2);
    barsLayout->addStretch(1);
    paneLayout->addWidget(Panel2);
    auto* addressRow = new QHBoxLayout;
    addressRow->setContentsMargins(0, 2, 0, 2);
    addressRow->setSpacing(6);
    edIniFile = new QLineEdit(Panel3);
    edIniFile->setObjectName("edIniFile");
    edIniFile->setAccessibleName(QStringLiteral("INI file"));
    // With click focus only, the address line stays out of the Tab order set in the constructor.
    edIniFile->setFocusPolicy(Qt::ClickFocus);
    addressRow->addWidget(edIniFile, 1);
    lblIniNote = new QLabel(Panel3);
    lblIniNote->setObjectName("lblIniNote");
    lblIniNote->setTextFormat(Qt::PlainText);
    // The label starts hidden; the constructor hands it to TIniPane.
    lblIniNote->hide();
    addressRow->addWidget(lblIniNote);
    paneLayout->addLayout(addressRow);
    slbIni = new TSectionListBox(Panel3);
    slbIni->setObjectName("slbIni");
    paneLayout->addWidget(slbIni, 1);
    return Panel3;
}

void TfmMain::AddKeys()
{
    // The tool tip is the Hint, or the Caption when the hint is empty, with '&' removed: "&Clear"
    // reads "Clear". The shortcut text is added when keys exist.
    for (const auto& [button, item] : barItems_) {
        const QKeySequence keys(QString::fromLatin1(item.Keys));
        const QString what = QString::fromLatin1(*item.Hint ? item.Hint : item.Caption).remove(QLatin1Char('&'));
        if (keys.isEmpty()) {
            button->setToolTip(what);
            continue;
        }
        button->setToolTip(what + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + QStringLiteral(")"));
        // An item with a Scope gets a widget shortcut on that list. Del, Ins, F2 and the Shift
        // forms therefore act only in the pane whose list has focus, though both panes use the
        // same keys. Without a Scope the keys work anywhere in the window.
        QWidget* scope = item.Scope ? static_cast<QWidget*>(this->*item.Scope) : this;
        auto* shortcut = new QShortcut(keys, scope);
        shortcut->setContext(item.Scope ? Qt::WidgetShortcut : Qt::WindowShortcut);
        // The shortcut clicks the button, so it runs the same wired handler and error handling as
        // a mouse click.
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
    // Ctrl++ is typed as Ctrl+= on most keyboards.
    auto* expand = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), this);
    connect(expand, &QShortcut::activated, SpeedItem2, &QToolButton::click);
    // Enter on a favorite views it; Ctrl+O opens the file chooser.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* view = new QShortcut(QKeySequence(key), slbFavorites);
        view->setContext(Qt::WidgetShortcut);
        connect(view, &QShortcut::activated, sbViewFFile, &QToolButton::click);
    }
    auto* choose = new QShortcut(QKeySequence::Open, this);
    connect(choose, &QShortcut::activated, FilenameEdit1, &TFilenameEdit::ButtonClick);
    FilenameEdit1->Button()->setToolTip(QStringLiteral("Choose a file (") +
                                        QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText) + ")");
}

void TfmMain::BuildStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    // Panels 0 and 2 hold fixed captions. Panel 1 shows the favorite section written by
    // slbFavoritesClick. Panel 3, the only one that stretches, shows the INI section written by
    // slbIniClick.
    statusPanels_[0] = StatusPanel(StatusBar1, 110, false, QStringLiteral("FAVORITE SECTION:"), 0);
    statusPanels_[1] = StatusPanel(StatusBar1, 250, true, QString(), 0);
    statusPanels_[2] = StatusPanel(StatusBar1, 115, false, QStringLiteral("OPEN FILE SECTION:"), 0);
    statusPanels_[3] = StatusPanel(StatusBar1, 0, true, QString(), 1);
    // A permanent widget stays visible while QStatusBar shows a temporary message, which can cover
    // the normal panels.
    statusNote_ = new QLabel(StatusBar1);
    statusNote_->setObjectName("lblStatusNote");
    statusNote_->setTextFormat(Qt::PlainText);
    statusNote_->setMargin(1);
    StatusBar1->addPermanentWidget(statusNote_);
    setStatusBar(StatusBar1);
}

void TfmMain::BuildFindBars()
{
    // Each bar sits between its pane's tools and its list.
    fbFavorites = new TFindBar(slbFavorites, TFindLayout::Favorites, Panel1);
    fbFavorites->setObjectName("fbFavorites");
    // A found favorite is handled like a click. SelectEntry must set the list's row first, because
    // slbFavoritesClick reads the section from ItemIndex. The sub item handler runs only for a sub
    // item hit (sub >= 0).
    fbFavorites->OnSelect = [this](int section, int sub) {
        const int row = SelectEntry(Favorites(), section, sub);
        slbFavorites->ScrollToRow(row);
        RunHandler([&] {
            if (sub >= 0) slbFavoritesSubItemClick(section, sub);
            slbFavoritesClick();
        });
    };
    auto* favoritesLayout = static_cast<QVBoxLayout*>(Panel1->layout());
    favoritesLayout->insertWidget(favoritesLayout->indexOf(slbFavorites), fbFavorites);

    fbIni = new TFindBar(slbIni, TFindLayout::IniLines, Panel3);
    fbIni->setObjectName("fbIni");
    // In the INI list, the pane does the selecting.
    fbIni->OnSelect = [this](int section, int sub) { iniPane_->Select(section, sub); };
    auto* iniLayout = static_cast<QVBoxLayout*>(Panel3->layout());
    iniLayout->insertWidget(iniLayout->indexOf(slbIni), fbIni);

    // Both bars write to the single status note, so the last note from either one is what shows.
    for (TFindBar* bar : {fbFavorites, fbIni}) connect(bar, &TFindBar::NoteChanged, this, &TfmMain::SetStatusNote);
}

void TfmMain::BuildShortcuts()
{
    // Window-wide shortcuts, each connected through Wire so a failing handler shows the error box.
    // Ctrl+Shift+Z and Ctrl+Y both redo.
    const auto add = [this](const QKeySequence& keys, void (TfmMain::*handler)()) {
        auto* shortcut = new QShortcut(keys, this);
        Wire(shortcut, &QShortcut::activated, this, handler);
    };
    add(QKeySequence::Find, &TfmMain::FindClick);
    add(QKeySequence(Qt::Key_F3), &TfmMain::FindNextClick);
    add(QKeySequence(Qt::SHIFT | Qt::Key_F3), &TfmMain::FindPreviousClick);
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), &TfmMain::UndoClick);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TfmMain::RedoClick);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), &TfmMain::RedoClick);
}

void TfmMain::ApplyListSettings()
{
    // Both lists take the window's font (captions in bold); their rows grow
    // past the heights set here when the font needs more. The colours set
    // here are the favorites' light look; with a dark desktop palette both
    // lists show the palette's colours, and follow the palette as it changes.

    // Favorites list: silver, the selected row white with navy text, a dark
    // grey rule under each row.
    const QColor silver(0xC0, 0xC0, 0xC0);
    slbFavorites->SetColor(silver);
    slbFavorites->SetSectionColor(silver);
    slbFavorites->SetSectionFontColor(Qt::black);
    slbFavorites->SetTextColor(Qt::black);
    slbFavorites->SetRuleColor(QColor(0x80, 0x80, 0x80));
    slbFavorites->SetSectionHeight(14);
    slbFavorites->SetSectionIndent(14);
    slbFavorites->SetSubItemHeight(18);
    slbFavorites->SetSubItemIndent(5);
    slbFavorites->SetWordWrap(true);
    slbFavorites->SetNodeType(lnFlat);
    slbFavorites->SetSelectionColor(Qt::white);
    slbFavorites->SetSelectionTextColor(QColor(0, 0, 0x80));

    // INI pane: the palette's colours.
    slbIni->SetSectionHeight(18);
    slbIni->SetSectionIndent(14);
    slbIni->SetSubItemHeight(13);
    slbIni->SetSubItemIndent(14);
    slbIni->SetWordWrap(true);
    slbIni->SetNodeType(ln3D);

    // Names for assistive technology.
    Panel1->setAccessibleName(QStringLiteral("Favorites pane"));
    Panel3->setAccessibleName(QStringLiteral("INI pane"));
    slbFavorites->setAccessibleName(QStringLiteral("Favorites"));
    slbIni->setAccessibleName(QStringLiteral("INI file sections"));
    FilenameEdit1->setAccessibleName(QStringLiteral("File to add"));
    FilenameEdit1->Edit()->setAccessibleName(QStringLiteral("File to add"));
    FilenameEdit1->Button()->setAccessibleName(QStringLiteral("Choose the file to add"));
    SpeedBar1->setAccessibleName(QStringLiteral("View tool bar"));
    SpeedBar2->setAccessibleName(QStringLiteral("INI edit tool bar"));
    SpeedBar3->setAccessibleName(QStringLiteral("Favorites tool bar"));
}

void TfmMain::ConnectLists()
{
    Wire(slbFavorites, &TSectionListBox::Click, this, &TfmMain::slbFavoritesClick);
    Wire(slbFavorites, &TSectionListBox::SubItemClick, this, &TfmMain::slbFavoritesSubItemClick);
    Wire(slbIni, &TSectionListBox::Click, this, &TfmMain::slbIniClick);
    Wire(slbIni, &TSectionListBox::SubItemClick, this, &TfmMain::slbIniSubItemClick);
}

TSectionListModel& TfmMain::Favorites()
{
    return slbFavorites->Sections();
}

TSectionListModel& TfmMain::Ini()
{
    return slbIni->Sections();
}

QString TfmMain::StatusPanelText(int panel) const
{
    // panel must be 0 to 3, the size of statusPanels_.
    return statusPanels_[panel]->text();
}

QString TfmMain::StatusNote() const
{
    return statusNote_->text();
}

void TfmMain::SetStatusNote(const QString& note)
{
    statusNote_->setText(note);
}

std::string TfmMain::CurrentIniFile() const
{
    // Gives an empty string when no file is shown; undo and redo then have no path to act on.
    return iniPane_->File().Shown ? iniPane_->File().Path : std::string();
}

// ---------------------------------------------------------------- start and close

void TfmMain::FormCreate()
{
    favoritesCommands_->Load();
}

void TfmMain::FormClose()
{
    favoritesCommands_->Save();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // A failed save never traps the user: the error is shown with the choice
    // to close without saving (the old favorites file stays as it was) or to
    // stay. Anything else goes to the application's box and the window stays.
    try {
        // FormClose saves, and accept is reached only when the save returns without an error.
        FormClose();
        event->accept();
    } catch (const EAppError& error) {
        const std::string message =
            ErrorBoxText(error.what()) + "\r\n\r\nThe favorites could not be saved. Close without saving them?";
        if (AppPrompts().ConfirmCloseUnsaved(message))
            event->accept();
        else
            event->ignore();
    } catch (...) {
        event->ignore();
        HandleException(std::current_exception());
    }
}

// ---------------------------------------------------------------- selection

void TfmMain::slbFavoritesClick()
{
    const TSectionListModel& favorites = Favorites();
    // ItemIndex is a row, and SectionIndexOfRow turns it into the index of the section holding
    // that row. The caption is stored next to it so FavSectionSelected can later check that the
    // section is unchanged.
    sel_.Values.FavSectionIndex = favorites.SectionIndexOfRow(favorites.ItemIndex());
    sel_.FavSectionClicked = true;
    sel_.Values.FavSectionName = favorites.Section(sel_.Values.FavSectionIndex).Caption;
    statusPanels_[1]->setText(FromBytes(sel_.Values.FavSectionName));
}

void TfmMain::slbFavoritesSubItemClick(int sectionidx, int subitemidx)
{
    sel_.Values.FavSubItemIndex = subitemidx;
    sel_.FavSubItemClicked = true;
    sel_.Values.FavFileName.clear();
    // The text is stored as SubItemTextAt gives it, which is the form FavSubItemSelected compares
    // against.
    sel_.Values.FavFileName = Favorites().SubItemTextAt(sectionidx, subitemidx);
    setWindowTitle(QStringLiteral("Quorvel 1.0 [") + FromBytes(sel_.Values.FavFileName) + QStringLiteral("]"));
}

void TfmMain::slbIniClick()
{
    const TSectionListModel& ini = Ini();
    sel_.Values.IniSectionIndex = ini.SectionIndexOfRow(ini.ItemIndex());
    sel_.IniSectionClicked = true;
    sel_.Values.IniSectionName = ini.Section(sel_.Values.IniSectionIndex).Caption;
    // The INI caption is decoded with the open file's encoding, while favorites text uses
    // FromBytes with no encoding.
    statusPanels_[3]->setText(FromBytes(sel_.Values.IniSectionName, iniPane_->File().Encoding));
}

void TfmMain::slbIniSubItemClick(int sectionidx, int subitemidx)
{
    sel_.Values.IniSubItemIndex = subitemidx;
    sel_.IniSubItemClicked = true;
    sel_.Values.IniIdentLine.clear();
    // The stored line is what IniSubItemSelected later compares with the list, so an edit that
    // changes this line makes the selection stale.
    sel_.Values.IniIdentLine = Ini().SubItemTextAt(sectionidx, subitemidx);
}

// ---------------------------------------------------------------- view commands

void TfmMain::SpeedItem1Click()
{
    iniPane_->Clear();
}

void TfmMain::SpeedItem2Click()
{
    Ini().ExpandAllSections();
}

void TfmMain::SpeedItem3Click()
{
    Ini().ContractAllSections();
}

void TfmMain::SpeedItem4Click()
{
    slbIni->SetNodeType(ln3D);
}

void TfmMain::SpeedItem5Click()
{
    slbIni->SetNodeType(lnFlat);
}

// ---------------------------------------------------------------- viewer

void TfmMain::sbViewFFileClick()
{
    // Uses FavFileName without the FavSubItemSelected check, so OpenIniFile can set a path that
    // was never clicked and view it.
    iniPane_->View(sel_.Values.FavFileName);
}

void TfmMain::IniEntrySelected(int section, int sub)
{
    // Updates sel_ as a click would: the section from the list's current row first, then the sub
    // item when sub is not negative.
    slbIniClick();
    if (sub >= 0) slbIniSubItemClick(section, sub);
}

void TfmMain::OpenIniFile(const std::string& path)
{
    // As if the path had been clicked in the favorites pane and viewed.
    sel_.Values.FavFileName = path;
    setWindowTitle(QStringLiteral("Quorvel 1.0 [") + FromBytes(path) + QStringLiteral("]"));
    sbViewFFileClick();
}

// ---------------------------------------------------------------- favorites commands

void TfmMain::sbRemoveFSectionClick()
{
    // The label is built from the selection as it stands before the command runs, e.g. "Remove
    // Section Tools".
    RecordFavorites("Remove Section " + sel_.Values.FavSectionName, [&] { favoritesCommands_->RemoveSection(); });
}

void TfmMain::sbRemoveFIdentClick()
{
    RecordFavorites("Delete Ident " + sel_.Values.FavFileName, [&] { favoritesCommands_->RemoveIdent(); });
}

void TfmMain::sbEditFIdentClick()
{
    RecordFavorites("Change Ident Value " + sel_.Values.FavFileName, [&] { favoritesCommands_->EditIdent(); });
}

void TfmMain::sbAddFileToFSectionClick()
{
    // The file name is read from the chooser when the button is clicked, not when it was chosen.
    RecordFavorites("Add File to Section " + sel_.Values.FavSectionName,
                    [&] { favoritesCommands_->AddFileToSection(*fmNewSection, FilenameEdit1->FileName()); });
}

void TfmMain::sbAddFileToFNewSectionClick()
{
    RecordFavorites("Add File to a new Section",
                    [&] { favoritesCommands_->AddFileToNewSection(*fmNewSection, FilenameEdit1->FileName()); });
}

void TfmMain::FilenameEdit1BeforeDialog(QString&, bool&)
{
    // The dialog starts in the working directory each time; name and action are left as they came
    // in.
    FilenameEdit1->SetInitialDir(QStringLiteral("./"));
}

// ---------------------------------------------------------------- INI edit commands

void TfmMain::sbInsertISectionClick()
{
    iniCommands_->InsertSection(*fmNewSection);
}

void TfmMain::sbRemoveISectionClick()
{
    iniCommands_->RemoveSection();
}

void TfmMain::sbInsertIIdentClick()
{
    iniCommands_->InsertIdent(*fmNewSection);
}

void TfmMain::sbRemoveIIdentClick()
{
    iniCommands_->RemoveIdent();
}

void TfmMain::sbEditIIdentClick()
{
    iniCommands_->EditIdent();
}

// ---------------------------------------------------------------- find

bool TfmMain::FavoritesPaneFocused() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus on Panel1 or anything inside it counts, including its find bar, file chooser and tool
    // buttons. With no focus widget, the INI pane is the one chosen.
    return focus != nullptr && (focus == Panel1 || Panel1->isAncestorOf(focus));
}

TFindBar* TfmMain::FindBarInUse() const
{
    return FavoritesPaneFocused() ? fbFavorites : fbIni;
}

void TfmMain::FindClick()
{
    // Only one find bar is open at a time: the other one is closed before this one opens.
    TFindBar* bar = FindBarInUse();
    (bar == fbFavorites ? fbIni : fbFavorites)->Close();
    bar->Open();
}

void TfmMain::FindNextClick()
{
    FindBarInUse()->FindNext();
}

void TfmMain::FindPreviousClick()
{
    FindBarInUse()->FindPrevious();
}

// ---------------------------------------------------------------- undo and redo

void TfmMain::RecordFavorites(const std::string& label, const std::function<void()>& command)
{
    // The before snapshot is taken ahead of the command so the history can restore the list as it
    // was.
    TFavoritesHistory::Snapshot before = TFavoritesHistory::Take(Favorites());
    // A command that saved part of its work and then failed is still recorded.
    struct Recorder {
        TfmMain* window;
        // These reference the caller's label and snapshot. That stays valid because recorder is
        // declared after before and so is destroyed first.
        const std::string& label;
        TFavoritesHistory::Snapshot& before;
        // The destructor runs both on normal return and while an exception leaves command, so the
        // entry is recorded either way. The exception then goes on to RunHandler.
        ~Recorder()
        {
            window->favoritesHistory_->Record(label, std::move(before), TFavoritesHistory::Take(window->Favorites()));
        }
    } recorder{this, label, before};
    command();
}

void TfmMain::UndoClick()
{
    // The focused pane picks the history. Favorites undo restores the model and saves the file;
    // INI undo works by the shown file's path and then reloads the pane.
    if (FavoritesPaneFocused()) {
        const std::string label = favoritesHistory_->Undo(Favorites());
        if (label.empty()) {
            SetStatusNote(QStringLiteral("Nothing to undo in the favorites"));
            return;
        }
        SetStatusNote(QStringLiteral("Undone: ") + FromBytes(label));
        // The file is saved at once, as a favorites command would, so it matches the restored
        // list.
        favoritesCommands_->Save();
        return;
    }
    const std::string path = CurrentIniFile();
    // Without a shown file there is no path to look up, so the empty label leads to the
    // nothing-to-undo note.
    const std::string label = path.empty() ? std::string() : iniHistory_->Undo(path);
    if (label.empty()) {
        SetStatusNote(QStringLiteral("Nothing to undo"));
        return;
    }
    SetStatusNote(QStringLiteral("Undone: ") + FromBytes(label));
    iniPane_->Reload();
}

void TfmMain::RedoClick()
{
    if (FavoritesPaneFocused()) {
        // Redo mirrors UndoClick. An empty label from either history means there is nothing to
        // redo, and a favorites redo saves the file.
        const std::string label = favoritesHistory_->Redo(Favorites());
        if (label.empty()) {
            SetStatusNote(QStringLiteral("Nothing to redo in the favorites"));
            return;
        }
        SetStatusNote(QStringLiteral("Redone: ") + FromBytes(label));
        favoritesCommands_->Save();
        return;
    }
    const std::string path = CurrentIniFile();
    const std::string label = path.empty() ? std::string() : iniHistory_->Redo(path);
    if (label.empty()) {
        SetStatusNote(QStringLiteral("Nothing to redo"));
        return;
    }
    SetStatusNote(QStringLiteral("Redone: ") + FromBytes(label));
    iniPane_->Reload();
}
