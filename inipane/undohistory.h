#pragma once
// The undo history of the INI files edited in this run: per file, the edits
// as (label, bytes before, bytes after), newest last, and the edits undone,
// ready to be done again.
//
// Undo puts the file's bytes back exactly as they were before the edit, and
// redo exactly as the edit left them, through the same atomic replace as
// any edit. Both first read the file and go ahead only when it holds the
// bytes the step expects: a file changed by someone else since is never
// overwritten (EAppError, nothing changed, the step stays where it is).
//
// Equal texts of neighbouring steps are shared, so a run of edits keeps
// about one copy of the file per edit.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TUndoHistory {
public:
    // The bytes of a file; nullopt for no file.
    using Bytes = std::optional<std::string>;

    // Reads what the history compares and records: nullopt for a missing file.
    static Bytes ReadFile(const std::string& path);

    // An edit of the file: `label` says what it did, for the user (UTF-8).
    // Clears what was undone in that file. Nothing is kept when the bytes did
    // not change.
    void Record(const std::string& path, const std::string& label, Bytes before, Bytes after);

    bool CanUndo(const std::string& path) const;
    bool CanRedo(const std::string& path) const;
    // Label of the step Undo / Redo would take; "" when there is none.
    std::string UndoLabel(const std::string& path) const;
    std::string RedoLabel(const std::string& path) const;

    // Undoes the file's last edit and returns its label; "" when there is
    // nothing to undo. Raises EAppError when the file was changed since the
    // edit or cannot be written.
    std::string Undo(const std::string& path);
    // Does the last undone edit again; the same contract.
    std::string Redo(const std::string& path);

private:
    using Shared = std::shared_ptr<const Bytes>;
    struct Step {
        std::string Label;
        Shared Before;
        Shared After;
    };
    struct FileHistory {
        std::vector<Step> Done;
        std::vector<Step> Undone;
    };

    static std::string Key(const std::string& path);
    // Moves the file from `expected` to `wanted`, or raises.
    static void Restore(const std::string& path, const Step& step, const Bytes& expected, const Bytes& wanted,
                        const char* verb);
    const FileHistory* Find(const std::string& path) const;

    std::map<std::string, FileHistory> files_;
};
