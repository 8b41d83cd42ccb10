#pragma once
// The INI pane's edit commands: insert and remove sections, insert, delete
// and change idents. Each acts on exactly the occurrence the user clicked in
// the file the pane shows, checks that the file still holds what its prompt
// names, writes the file, and then shows what the file now holds with the
// edited entry selected. Questions go through AppPrompts().
#include <string>

class TfmNewSection;
class TIniPane;
class TUndoHistory;
struct TSelection;

class TIniCommands {
public:
    TIniCommands(TIniPane& pane, const TSelection& selection)
        : pane_(pane)
        , selection_(selection)
    {
    }

    void InsertSection(TfmNewSection& dialog);
    void RemoveSection();
    void InsertIdent(TfmNewSection& dialog);
    void RemoveIdent();
    void EditIdent();

    // Where every write is recorded (bytes before and after, with a label
    // saying what it did) for undo; none: writes are not recorded.
    void SetHistory(TUndoHistory* history) { history_ = history; }

private:
    // Raises when no file is shown: an edit never goes into a file that nothing on screen names.
    void CheckFileShown() const;
    // Runs one write; when it fails the pane is read again before the error
    // is shown, so that it shows what the file holds. A write that changed
    // the file goes into the history under `label` (UTF-8).
    template <typename F> void Write(const std::string& label, F&& write);
    // Text as the prompts show it (UTF-8), and typed text as the file's bytes.
    std::string ForUser(const std::string& bytes) const;
    std::string ForFile(const std::string& utf8) const;
    void SelectLine(int section, const std::string& ident, int occurrence);

    TIniPane& pane_;
    const TSelection& selection_;
    TUndoHistory* history_ = nullptr;
};
