#include "app/ini_u.h"

#include "app/application.h"
#include "app/glyphs.h"
#include "app/prompts.h"
#include "controls/core/sectionlist.h"
#include "controls/editn.h"
#include "controls/filenameedit.h"
#include "controls/sectionlistbox.h"
#include "controls/speedbar.h"
#include "dialogs/newsection_u.h"
#include "favorites/favoritesfile.h"
#include "inifile/identedit.h"
#include "inifile/viewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

TfmMain* fmMain = nullptr;
TfmNewSection* fmNewSection = nullptr;

namespace {

const char* const kNoSection = "No Section was selected.\r\nSelect a Section to continue...";
const char* const kNoIdent = "No Ident was selected.\r\nSelect an Ident to continue...";

QString Local(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Bytes(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// A pane frame: outer bevel raised, inner lowered, 2 pixels of border.
QFrame* PaneFrame(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    return frame;
}

QLabel* StatusPanel(QStatusBar* bar, int width, bool lowered, const QString& text, int stretch)
{
    auto* label = new QLabel(text, bar);
    label->setFrameStyle(lowered ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    label->setMargin(1);
    label->setTextFormat(Qt::PlainText);
    if (width > 0)
        label->setFixedWidth(std::max(width, label->sizeHint().width()));
    bar->addWidget(label, stretch);
    return label;
}

// Connects a signal to a handler of the window; an error the handler raises is
// shown by the application's error box.
template <typename Sender, typename Signal>
void Wire(Sender* sender, Signal signal, TfmMain* window, void (TfmMain::*handler)())
{
    QObject::connect(sender, signal, window, [window, handler]() { RunHandler([&] { (window->*handler)(); }); });
}

template <typename Sender, typename Signal>
void Wire(Sender* sender, Signal signal, TfmMain* window, void (TfmMain::*handler)(int, int))
{
    QObject::connect(sender, signal, window, [window, handler](int section, int subItem) {
        RunHandler([&] { (window->*handler)(section, subItem); });
    });
}

} // namespace

TfmMain::TfmMain(std::string favoritesFile, QWidget* parent)
    : QMainWindow(parent), favoritesFile_(std::move(favoritesFile))
{
    fmMain = this;
    if (favoritesFile_.empty())
        favoritesFile_ = FavoritesFileFor(Bytes(QCoreApplication::applicationFilePath()));
    setWindowTitle(QStringLiteral("Quorvel"));
    // The window font, used by every control that sets none: the desktop's
    // font at 8 point.
    QFont windowFont = QApplication::font();
    windowFont.setPointSize(8);
    setFont(windowFont);
    StrPharser.SetSepChar("=");
    StrPharser.SetIncludeSepChar(false);
    BuildLayout();
    ApplyListSettings();
    ConnectHandlers();
    slbFavorites->setFocus();
    RunHandler([this] { FormCreate(); });
}

TfmMain::~TfmMain()
{
    if (fmMain == this)
        fmMain = nullptr;
}

void TfmMain::BuildLayout()
{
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

    // Favorites pane.
    Panel1 = PaneFrame(Splitter1);
    Panel1->setObjectName("Panel1");
    Panel1->setMinimumWidth(100);
    auto* favLayout = new QVBoxLayout(Panel1);
    favLayout->setContentsMargins(3, 3, 3, 3);
    favLayout->setSpacing(0);
    Panel4 = new QFrame(Panel1);
    Panel4->setObjectName("Panel4");
    Panel4->setFixedHeight(58);
    auto* toolsLayout = new QVBoxLayout(Panel4);
    toolsLayout->setContentsMargins(1, 1, 1, 4);
    toolsLayout->setSpacing(3);
    SpeedBar3 = new TSpeedBar(Panel4);
    SpeedBar3->setObjectName("SpeedBar3");
    SpeedBar3->SetBtnWidth(24);
    sbRemoveFSection = SpeedBar3->AddItem("sbRemoveFSection", 3, GlyphIcon(TGlyph::RemoveSection), "Remove Section");
    sbRemoveFIdent = SpeedBar3->AddItem("sbRemoveFIdent", 27, GlyphIcon(TGlyph::DeleteIdent), "Delete Ident");
    sbEditFIdent = SpeedBar3->AddItem("sbEditFIdent", 59, GlyphIcon(TGlyph::ChangeValue), "Change Ident Value");
    sbAddFileToFSection =
        SpeedBar3->AddItem("sbAddFileToFSection", 91, GlyphIcon(TGlyph::AddFile), "Add File to this Section");
    sbAddFileToFNewSection = SpeedBar3->AddItem("sbAddFileToFNewSection", 115, GlyphIcon(TGlyph::AddFileNewSection),
                                                "Add file to a new Section");
    sbViewFFile = SpeedBar3->AddItem("sbViewFFile", 147, GlyphIcon(TGlyph::ViewFile), "View Selected File");
    toolsLayout->addWidget(SpeedBar3);
    FilenameEdit1 = new TFilenameEdit(Panel4);
    FilenameEdit1->setObjectName("FilenameEdit1");
    FilenameEdit1->setFixedHeight(21);
    auto* chooserRow = new QHBoxLayout;
    chooserRow->setContentsMargins(3, 0, 2, 0);
    chooserRow->addWidget(FilenameEdit1);
    toolsLayout->addLayout(chooserRow);
    favLayout->addWidget(Panel4);
    slbFavorites = new TSectionListBox(Panel1);
    slbFavorites->setObjectName("slbFavorites");
    favLayout->addWidget(slbFavorites, 1);

    // INI pane.
    Panel3 = PaneFrame(Splitter1);
    Panel3->setObjectName("Panel3");
    Panel3->setMinimumWidth(100);
    auto* iniLayout = new QVBoxLayout(Panel3);
    iniLayout->setContentsMargins(3, 3, 3, 3);
    iniLayout->setSpacing(0);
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
    SpeedItem1 = SpeedBar1->AddItem("SpeedItem1", 3, GlyphIcon(TGlyph::Clear), QString(), "&Clear");
    SpeedItem2 = SpeedBar1->AddItem("SpeedItem2", 73, GlyphIcon(TGlyph::Expand), QString(), "&Expand");
    SpeedItem3 = SpeedBar1->AddItem("SpeedItem3", 143, GlyphIcon(TGlyph::Contract), QString(), "C&ontract");
    SpeedItem4 = SpeedBar1->AddItem("SpeedItem4", 213, GlyphIcon(TGlyph::Node3D), QString(), "3D Node");
    SpeedItem5 = SpeedBar1->AddItem("SpeedItem5", 283, GlyphIcon(TGlyph::NodeFlat), QString(), "Flat Node");
    barsLayout->addWidget(SpeedBar1);
    SpeedBar2 = new TSpeedBar(Panel2);
    SpeedBar2->setObjectName("SpeedBar2");
    SpeedBar2->SetBtnWidth(24);
    sbInsertISection =
        SpeedBar2->AddItem("sbInsertISection", 3, GlyphIcon(TGlyph::InsertSection), "Insert Section");
    sbRemoveISection =
        SpeedBar2->AddItem("sbRemoveISection", 27, GlyphIcon(TGlyph::RemoveSection), "Remove Section");
    sbInsertIIdent = SpeedBar2->AddItem("sbInsertIIdent", 59, GlyphIcon(TGlyph::InsertIdent), "Insert Ident");
    sbRemoveIIdent = SpeedBar2->AddItem("sbRemoveIIdent", 83, GlyphIcon(TGlyph::DeleteIdent), "Delete Ident");
    sbEditIIdent = SpeedBar2->AddItem("sbEditIIdent", 115, GlyphIcon(TGlyph::ChangeValue), "Change Ident Value");
    barsLayout->addWidget(SpeedBar2);
    barsLayout->addStretch(1);
    iniLayout->addWidget(Panel2);
    slbIni = new TSectionListBox(Panel3);
    slbIni->setObjectName("slbIni");
    iniLayout->addWidget(slbIni, 1);

    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(Panel3);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({250, 557});

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    statusPanels_[0] = StatusPanel(StatusBar1, 110, false, QStringLiteral("FAVORITE SECTION:"), 0);
    statusPanels_[1] = StatusPanel(StatusBar1, 250, true, QString(), 0);
    statusPanels_[2] = StatusPanel(StatusBar1, 115, false, QStringLiteral("OPEN FILE SECTION:"), 0);
    statusPanels_[3] = StatusPanel(StatusBar1, 0, true, QString(), 1);
    setStatusBar(StatusBar1);

    setTabOrder(slbFavorites, FilenameEdit1);
    setTabOrder(FilenameEdit1, slbIni);
}

void TfmMain::ApplyListSettings()
{
    QFont listFont = QApplication::font();
    listFont.setPointSize(8);
    QFont sectionFont = listFont;
    sectionFont.setBold(true);
    const QPalette pal = palette();
    const QColor silver(0xC0, 0xC0, 0xC0);

    // Favorites list.
    slbFavorites->setFont(listFont);
    slbFavorites->SetColor(silver);
    slbFavorites->SetSectionColor(silver);
    slbFavorites->SetSectionFont(sectionFont);
    slbFavorites->SetSectionFontColor(Qt::black);
    slbFavorites->SetSectionHeight(14);
    slbFavorites->SetSectionIndent(14);
    slbFavorites->SetSubItemHeight(18);
    slbFavorites->SetSubItemIndent(5);
    slbFavorites->SetWordWrap(true);
    slbFavorites->SetNodeType(lnFlat);
    slbFavorites->SetSelectionColor(Qt::white);
    slbFavorites->SetSelectionTextColor(QColor(0, 0, 0x80));

    // INI pane.
    slbIni->setFont(listFont);
    slbIni->SetColor(pal.color(QPalette::Base));
    slbIni->SetSectionColor(pal.color(QPalette::Button));
    slbIni->SetSectionFont(sectionFont);
    slbIni->SetSectionFontColor(pal.color(QPalette::WindowText));
    slbIni->SetSectionHeight(18);
    slbIni->SetSectionIndent(14);
    slbIni->SetSubItemHeight(13);
    slbIni->SetSubItemIndent(14);
    slbIni->SetWordWrap(true);
    slbIni->SetNodeType(ln3D);
    slbIni->SetSelectionColor(pal.color(QPalette::Highlight));
    slbIni->SetSelectionTextColor(pal.color(QPalette::HighlightedText));
}

void TfmMain::ConnectHandlers()
{
    Wire(slbFavorites, &TSectionListBox::Click, this, &TfmMain::slbFavoritesClick);
    Wire(slbFavorites, &TSectionListBox::SubItemClick, this, &TfmMain::slbFavoritesSubItemClick);
    Wire(slbIni, &TSectionListBox::Click, this, &TfmMain::slbIniClick);
    Wire(slbIni, &TSectionListBox::SubItemClick, this, &TfmMain::slbIniSubItemClick);
    Wire(SpeedItem1, &QToolButton::clicked, this, &TfmMain::SpeedItem1Click);
    Wire(SpeedItem2, &QToolButton::clicked, this, &TfmMain::SpeedItem2Click);
    Wire(SpeedItem3, &QToolButton::clicked, this, &TfmMain::SpeedItem3Click);
    Wire(SpeedItem4, &QToolButton::clicked, this, &TfmMain::SpeedItem4Click);
    Wire(SpeedItem5, &QToolButton::clicked, this, &TfmMain::SpeedItem5Click);
    Wire(sbRemoveFSection, &QToolButton::clicked, this, &TfmMain::sbRemoveFSectionClick);
    Wire(sbRemoveFIdent, &QToolButton::clicked, this, &TfmMain::sbRemoveFIdentClick);
    Wire(sbEditFIdent, &QToolButton::clicked, this, &TfmMain::sbEditFIdentClick);
    Wire(sbAddFileToFSection, &QToolButton::clicked, this, &TfmMain::sbAddFileToFSectionClick);
    Wire(sbAddFileToFNewSection, &QToolButton::clicked, this, &TfmMain::sbAddFileToFNewSectionClick);
    Wire(sbViewFFile, &QToolButton::clicked, this, &TfmMain::sbViewFFileClick);
    Wire(sbInsertISection, &QToolButton::clicked, this, &TfmMain::sbInsertISectionClick);
    Wire(sbRemoveISection, &QToolButton::clicked, this, &TfmMain::sbRemoveISectionClick);
    Wire(sbInsertIIdent, &QToolButton::clicked, this, &TfmMain::sbInsertIIdentClick);
    Wire(sbRemoveIIdent, &QToolButton::clicked, this, &TfmMain::sbRemoveIIdentClick);
    Wire(sbEditIIdent, &QToolButton::clicked, this, &TfmMain::sbEditIIdentClick);
    FilenameEdit1->OnBeforeDialog = [this](QString& name, bool& action) { FilenameEdit1BeforeDialog(name, action); };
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
    return statusPanels_[panel]->text();
}

// A command acts only on the entry its prompt names: the stored position must
// still hold the stored text.
bool TfmMain::FavSectionSelected()
{
    return favSectionClicked_ && SectionStillNamed(Favorites(), sel_.FavSectionIndex, sel_.FavSectionName);
}

bool TfmMain::FavSubItemSelected()
{
    return FavSectionSelected() && favSubItemClicked_ &&
           SubItemStillReads(Favorites(), sel_.FavSectionIndex, sel_.FavSubItemIndex, sel_.FavFileName);
}

bool TfmMain::IniSectionSelected()
{
    return iniSectionClicked_ && SectionStillNamed(Ini(), sel_.IniSectionIndex, sel_.IniSectionName);
}

bool TfmMain::IniSubItemSelected()
{
    return IniSectionSelected() && iniSubItemClicked_ &&
           SubItemStillReads(Ini(), sel_.IniSectionIndex, sel_.IniSubItemIndex, sel_.IniIdentLine);
}

std::string TfmMain::CurrentIniFile() const
{
    return viewed_ ? viewedFile_ : sel_.FavFileName;
}

// ---------------------------------------------------------------- start and close

void TfmMain::FormCreate()
{
    TSectionListModel& favorites = Favorites();
    favorites.Clear();
    favorites.LoadSectionsFromIni(favoritesFile_);
    for (int i = 0; i < favorites.Count(); ++i)
        favorites.SetLines(i, slHorizontal);
}

void TfmMain::FormClose()
{
    SaveFavorites();
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // The close goes ahead only when the favorites were saved; a failed save
    // leaves the event refused and its error goes to the application's box.
    event->ignore();
    FormClose();
    event->accept();
}

void TfmMain::SaveFavorites()
{
    Favorites().SaveSectionsToIni(favoritesFile_);
}

// ---------------------------------------------------------------- selection

void TfmMain::slbFavoritesClick()
{
    const TSectionListModel& favorites = Favorites();
    sel_.FavSectionIndex = favorites.SectionIndexOfRow(favorites.ItemIndex());
    favSectionClicked_ = true;
    sel_.FavSectionName = favorites.Section(sel_.FavSectionIndex).Caption;
    statusPanels_[1]->setText(Local(sel_.FavSectionName));
}

void TfmMain::slbFavoritesSubItemClick(int sectionidx, int subitemidx)
{
    sel_.FavSubItemIndex = subitemidx;
    favSubItemClicked_ = true;
    sel_.FavFileName.clear();
    sel_.FavFileName = Favorites().SubItemTextAt(sectionidx, subitemidx);
    setWindowTitle(QStringLiteral("Quorvel 1.0 [") + Local(sel_.FavFileName) + QStringLiteral("]"));
}

void TfmMain::slbIniClick()
{
    const TSectionListModel& ini = Ini();
    sel_.IniSectionIndex = ini.SectionIndexOfRow(ini.ItemIndex());
    iniSectionClicked_ = true;
    sel_.IniSectionName = ini.Section(sel_.IniSectionIndex).Caption;
    statusPanels_[3]->setText(Local(sel_.IniSectionName));
}

void TfmMain::slbIniSubItemClick(int sectionidx, int subitemidx)
{
    sel_.IniSubItemIndex = subitemidx;
    iniSubItemClicked_ = true;
    sel_.IniIdentLine.clear();
    sel_.IniIdentLine = Ini().SubItemTextAt(sectionidx, subitemidx);
}

// ---------------------------------------------------------------- view commands

void TfmMain::SpeedItem1Click()
{
    Ini().Clear();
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
    viewedFile_ = sel_.FavFileName;
    viewed_ = true;
    ViewIniFile(Ini(), viewedFile_);
}

// ---------------------------------------------------------------- favorites commands

void TfmMain::sbRemoveFSectionClick()
{
    if (!FavSectionSelected()) {
        AppPrompts().ErrorBox(kNoSection);
        return;
    }
    if (!AppPrompts().Confirm("Delete section " + sel_.FavSectionName + " ?"))
        return;
    Favorites().Delete(sel_.FavSectionIndex);
    SaveFavorites();
}

void TfmMain::sbRemoveFIdentClick()
{
    if (!FavSubItemSelected()) {
        AppPrompts().ErrorBox(kNoIdent);
        return;
    }
    if (!AppPrompts().Confirm("Delete Ident " + sel_.FavFileName + " ?"))
        return;
    Favorites().DeleteSubItem(sel_.FavSectionIndex, sel_.FavSubItemIndex);
    SaveFavorites();
}

void TfmMain::sbEditFIdentClick()
{
    if (!FavSubItemSelected()) {
        AppPrompts().ErrorBox(kNoIdent);
        return;
    }
    std::string value = sel_.FavFileName;
    if (!AppPrompts().InputQuery("Change values", "New value", value))
        return;
    // A path keeps its letter case: on Linux it is part of the name.
    Favorites().SetSubItem(sel_.FavSectionIndex, sel_.FavSubItemIndex, value);
}

void TfmMain::sbAddFileToFSectionClick()
{
    TfmNewSection& dialog = *fmNewSection;
    dialog.setWindowTitle(QStringLiteral("Add to this Section..."));
    dialog.edSectionName->SetText(Local(sel_.FavSectionName));
    dialog.edSectionName->setEnabled(false);
    dialog.edSubitemString->SetCharCase(ecNormal);
    dialog.edSubitemString->SetText(FilenameEdit1->FileName());
    if (sel_.FavSectionName.empty() || !FavSectionSelected()) {
        AppPrompts().ErrorBox(kNoSection);
        return;
    }
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    Favorites().AddSubItem(sel_.FavSectionIndex, Bytes(dialog.edSubitemString->Text()));
    SaveFavorites();
}

void TfmMain::sbAddFileToFNewSectionClick()
{
    TfmNewSection& dialog = *fmNewSection;
    dialog.setWindowTitle(QStringLiteral("Add to a new Section..."));
    dialog.edSectionName->SetText(QStringLiteral("NEW SECTION"));
    dialog.edSectionName->setEnabled(true);
    dialog.edSubitemString->SetText(FilenameEdit1->FileName());
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    TSectionListModel& favorites = Favorites();
    const int index = favorites.Add(Bytes(dialog.edSectionName->Text()));
    favorites.AddSubItem(index, Bytes(dialog.edSubitemString->Text()));
    SaveFavorites();
}

void TfmMain::FilenameEdit1BeforeDialog(QString&, bool&)
{
    FilenameEdit1->SetInitialDir(QStringLiteral("./"));
}

// ---------------------------------------------------------------- INI edit commands

bool TfmMain::WriteIniIdent(const std::string& section, const std::string& line)
{
    WriteIdentLine(CurrentIniFile(), section, line);
    return true;
}

void TfmMain::DeleteIniIdent(const std::string& section, const std::string& line)
{
    DeleteIdentLine(CurrentIniFile(), section, line);
}

void TfmMain::sbInsertISectionClick()
{
    TfmNewSection& dialog = *fmNewSection;
    dialog.setWindowTitle(QStringLiteral("Add Section..."));
    dialog.edSectionName->SetText(QStringLiteral("New Section"));
    dialog.edSectionName->setEnabled(true);
    dialog.edSubitemString->SetText(QStringLiteral("New Ident="));
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    const std::string line = Bytes(dialog.edSubitemString->Text());
    const std::string section = Bytes(dialog.edSectionName->Text());
    WriteIniIdent(section, line);
    TSectionListModel& ini = Ini();
    const int index = ini.Add(section);
    ini.AddSubItem(index, line);
}

void TfmMain::sbRemoveISectionClick()
{
    if (!IniSectionSelected()) {
        AppPrompts().ErrorBox(kNoSection);
        return;
    }
    if (!AppPrompts().Confirm("Delete section " + sel_.IniSectionName + " ?"))
        return;
    // The file first: a failed erase leaves the section on screen, as in the file.
    EraseIniSection(CurrentIniFile(), sel_.IniSectionName);
    Ini().Delete(sel_.IniSectionIndex);
}

void TfmMain::sbInsertIIdentClick()
{
    TfmNewSection& dialog = *fmNewSection;
    dialog.setWindowTitle(QStringLiteral("Add to this Section..."));
    dialog.edSectionName->SetText(Local(sel_.IniSectionName));
    dialog.edSectionName->setEnabled(false);
    dialog.edSubitemString->SetCharCase(ecNormal);
    dialog.edSubitemString->SetText(QStringLiteral("New Ident="));
    if (sel_.IniSectionName.empty() || !IniSectionSelected()) {
        AppPrompts().ErrorBox(kNoSection);
        return;
    }
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    const std::string line = Bytes(dialog.edSubitemString->Text());
    // The name field shows the section upper-cased; the file's own spelling is
    // the one clicked.
    WriteIniIdent(sel_.IniSectionName, line);
    Ini().AddSubItem(sel_.IniSectionIndex, line);
}

void TfmMain::sbRemoveIIdentClick()
{
    if (!IniSubItemSelected()) {
        AppPrompts().ErrorBox(kNoIdent);
        return;
    }
    if (!AppPrompts().Confirm("Delete Ident " + sel_.IniIdentLine + " ?"))
        return;
    // The file first: a failed delete leaves the line on screen, as in the file.
    DeleteIniIdent(sel_.IniSectionName, sel_.IniIdentLine);
    Ini().DeleteSubItem(sel_.IniSectionIndex, sel_.IniSubItemIndex);
}

void TfmMain::sbEditIIdentClick()
{
    if (!IniSubItemSelected()) {
        AppPrompts().ErrorBox(kNoIdent);
        return;
    }
    std::string line = sel_.IniIdentLine;
    if (!AppPrompts().InputQuery("Change values", "New value", line))
        return;
    // An unchanged line has nothing to write; writing it back could only cut a
    // value longer than a read returns.
    if (line == sel_.IniIdentLine)
        return;
    WriteIniIdent(sel_.IniSectionName, line);
    Ini().SetSubItem(sel_.IniSectionIndex, sel_.IniSubItemIndex, line);
}
