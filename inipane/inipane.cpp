/*
 * Drives the pane on screen. View and Reload fill the section list through FillIniPane and pass
 * the resulting file record to ShowFile, which updates the address line, the note and the watcher.
 * Watcher signals restart a single-shot timer whose timeout rereads the file. Reload saves the
 * expanded sections and the selection as marks before refilling and applies them afterwards.
 */
#include "inipane/inipane.h"

#include "base/errors.h"
#include "base/qtext.h"
#include "controls/sectionlistbox.h"
#include "dialogs/prompts.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

QString NoteFor(const TIniPaneFile& file)
{
    // A pane showing no file has no note, and neither does a file that loaded.
    if (!file.Shown) return QString();
    switch (file.State) {
    case qvini::FileState::Loaded:
        return QString();
    case qvini::FileState::Missing:
        return QStringLiteral("File not found");
    case qvini::FileState::NotRegular:
        return QStringLiteral("Not a regular file");
    case qvini::FileState::Unreadable:
        return QStringLiteral("Cannot be read");
    }
    return QString();
}

}  // namespace

TIniPane::TIniPane(TSectionListBox* list, QLineEdit* address, QLabel* note, QObject* parent)
    : QObject(parent)
    , list_(list)
    , address_(address)
    , note_(note)
{
    address_->setReadOnly(true);
    address_->setPlaceholderText(QStringLiteral("No INI file is shown"));
    settle_.setSingleShot(true);
    // Each change signal restarts the timer, so the reread waits until 150 ms pass with no further
    // signal.
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, [this] {
        // A pane cleared before the timeout fires is not reread.
        if (file_.Shown) Reload();
    });
}

void TIniPane::ShowFile(TIniPaneFile file)
{
    file_ = std::move(file);
    list_->SetTextEncoding(file_.Encoding);
    address_->setText(file_.Shown ? FromBytes(file_.Path) : QString());
    address_->setCursorPosition(0);
    address_->setToolTip(address_->text());
    const QString note = NoteFor(file_);
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    Watch();
}

void TIniPane::Watch()
{
    // A new watcher each time: an atomic replace makes the old one lose the file.
    delete watcher_;
    watcher_ = nullptr;
    if (!file_.Shown || file_.Path.empty()) return;
    watcher_ = new QFileSystemWatcher(this);
    const QString path = FromBytes(file_.Path);
    // The file itself is watched only when it exists now. The folder is watched too, so a file
    // that is removed or created again is still noticed.
    if (QFileInfo::exists(path)) watcher_->addPath(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir()) watcher_->addPath(folder);
    // qOverload<> picks the start() that takes no interval, so the 150 ms set in the constructor
    // applies.
    connect(watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

void TIniPane::View(const std::string& path)
{
    OfferToRestore(path);
    list_->SetTopRow(0);
    ShowFile(FillIniPane(list_->Sections(), path));
    // ShowFile runs before the raise, so the address line and the note already show the file that
    // failed.
    if (!file_.Error.empty()) throw EAppError(file_.Error);
}

void TIniPane::Reload()
{
    if (!file_.Shown) return;
    TSectionListModel& model = list_->Sections();
    // The marks are taken before the fill, while the model still holds the old sections.
    const TIniPaneMarks marks = MarksOf(model, file_.Encoding);
    const int top = list_->TopRow();
    int row = -1;
    {
        TSectionUpdateGuard update(model);
        ShowFile(FillIniPane(model, file_.Path));
        row = ApplyMarks(model, marks, file_.Encoding);
    }
    // The old top row is kept but clamped to the last row, or to 0 for an empty list. For example,
    // top 40 with 10 rows gives 9.
    list_->SetTopRow(std::min(top, std::max(0, model.RowCount() - 1)));
    if (row >= 0) {
        list_->ScrollToRow(row);
        int section = -1;
        int sub = -1;
        model.RowItem(row, section, sub);
        // The restored row is turned back into section and sub so listeners learn of a selection
        // that no click made.
        emit EntrySelected(section, sub);
    }
}

void TIniPane::Clear()
{
    list_->Sections().Clear();
    ShowFile(TIniPaneFile());
}

void TIniPane::Select(int section, int sub)
{
    const int row = SelectEntry(list_->Sections(), section, sub);
    list_->ScrollToRow(row);
    emit EntrySelected(section, sub);
}
