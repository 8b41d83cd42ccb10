#pragma once
// TIniPane: the INI pane at work. It shows one file in a section list, keeps
// the file's path on screen in an address line, watches the file and reads it
// again when another program changes or removes it, keeping the expanded
// sections, the scroll position and the selected entry where they still exist.
#include "inipane/panecontent.h"

#include <QObject>
#include <QTimer>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class TSectionListBox;

class TIniPane : public QObject {
    Q_OBJECT
public:
    // `address` shows the path, `note` what became of the file (both owned by the window).
    TIniPane(TSectionListBox* list, QLineEdit* address, QLabel* note, QObject* parent = nullptr);

    const TIniPaneFile& File() const { return file_; }
    TSectionListBox* List() const { return list_; }

    // Shows the file from the top, everything contracted. Raises EAppError with
    // the reason when it cannot be read; the pane is then empty.
    void View(const std::string& path);
    // Reads the shown file again, keeping what can be kept.
    void Reload();
    // Empties the pane; nothing is shown until the next view.
    void Clear();
    // Selects a pane entry (sub -1: the section header), expanding and
    // scrolling to it, as a click would.
    void Select(int section, int sub);

signals:
    // The selected entry changed without a click (after a reread or an edit).
    void EntrySelected(int section, int sub);

private:
    void ShowFile(TIniPaneFile file);
    void Watch();

    TSectionListBox* list_;
    QLineEdit* address_;
    QLabel* note_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer settle_;  // a burst of change signals gives one reread
    TIniPaneFile file_;
};
