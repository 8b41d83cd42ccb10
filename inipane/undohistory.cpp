/*
 * Keeps, per file, a stack of done edits and a stack of undone edits, keyed by the file's
 * canonical path. Record pushes onto Done and empties Undone. Undo moves the newest Done step to
 * Undone, and Redo moves it back. Both first call Restore, which rereads the file and compares it
 * with the bytes the step expects before writing or removing anything. The stacks change only
 * after Restore has returned, so a raised error leaves them as they were.
 */
#include "inipane/undohistory.h"

#include "base/errors.h"
#include "inifile/fileio.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

TUndoHistory::Bytes TUndoHistory::ReadFile(const std::string& path)
{
    std::pmr::string bytes;
    // Only FileState::Missing gives nullopt; every other state returns the bytes that were read.
    // This keeps "no file" apart from an empty file.
    if (qvini::ReadWholeFile(path, bytes) == qvini::FileState::Missing) return std::nullopt;
    return std::string(bytes.data(), bytes.size());
}

std::string TUndoHistory::Key(const std::string& path)
{
    // One history per file, however its path was spelled when it was viewed.
    std::error_code ec;
    // weakly_canonical resolves the part of the path that exists and appends the rest, so a file
    // that is not there yet still gets a full key. If it fails, the path as written becomes the
    // key.
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : full.string();
}

const TUndoHistory::FileHistory* TUndoHistory::Find(const std::string& path) const
{
    const auto it = files_.find(Key(path));
    return it == files_.end() ? nullptr : &it->second;
}

void TUndoHistory::Record(const std::string& path, const std::string& label, Bytes before, Bytes after)
{
    // An edit that changed nothing, including nullopt before and after, records no step and leaves
    // the redo stack alone.
    if (before == after) return;
    FileHistory& file = files_[Key(path)];
    // A new edit starts a new branch, so the undone steps can no longer be redone.
    file.Undone.clear();
    Step step;
    step.Label = label;
    // The previous edit usually left what this one started from: share it.
    if (!file.Done.empty() && *file.Done.back().After == before)
        step.Before = file.Done.back().After;
    else
        step.Before = std::make_shared<const Bytes>(std::move(before));
    step.After = std::make_shared<const Bytes>(std::move(after));
    file.Done.push_back(std::move(step));
}

bool TUndoHistory::CanUndo(const std::string& path) const
{
    const FileHistory* file = Find(path);
    return file != nullptr && !file->Done.empty();
}

bool TUndoHistory::CanRedo(const std::string& path) const
{
    const FileHistory* file = Find(path);
    return file != nullptr && !file->Undone.empty();
}

std::string TUndoHistory::UndoLabel(const std::string& path) const
{
    return CanUndo(path) ? Find(path)->Done.back().Label : std::string();
}

std::string TUndoHistory::RedoLabel(const std::string& path) const
{
    return CanRedo(path) ? Find(path)->Undone.back().Label : std::string();
}

void TUndoHistory::Restore(const std::string& path, const Step& step, const Bytes& expected, const Bytes& wanted,
                           const char* verb)
{
    // Both sides are optionals. A file that was deleted reads as nullopt and matches only a step
    // that expects no file. An edited file mismatches and is left as it is.
    if (ReadFile(path) != expected)
        throw EAppError(path + " was changed by another program after \"" + step.Label + "\".\r\n" + "Nothing was " +
                        verb + ": that change is kept");
    int reason = 0;
    // A nullopt target means no file existed at that point of the history, so the file is removed
    // rather than written.
    if (wanted) {
        if (!qvini::ReplaceFileContents(path, *wanted, &reason))
            throw EAppError("Cannot write " + path + " (" + std::strerror(reason) + "). Nothing was " + verb);
    } else if (std::remove(path.c_str()) != 0) {
        // errno is saved at once, before building the message can change it.
        reason = errno;
        throw EAppError("Cannot remove " + path + " (" + std::strerror(reason) + "). Nothing was " + verb);
    }
}

std::string TUndoHistory::Undo(const std::string& path)
{
    const auto it = files_.find(Key(path));
    if (it == files_.end() || it->second.Done.empty()) return std::string();
    FileHistory& file = it->second;
    // This is a reference into Done. If Restore throws, nothing below runs and both stacks keep
    // the step where it was.
    const Step& step = file.Done.back();
    Restore(path, step, *step.After, *step.Before, "undone");
    // The label is copied before the step is moved, because moving from the step can empty its
    // Label.
    std::string label = step.Label;
    file.Undone.push_back(std::move(file.Done.back()));
    file.Done.pop_back();
    return label;
}

std::string TUndoHistory::Redo(const std::string& path)
{
    const auto it = files_.find(Key(path));
    if (it == files_.end() || it->second.Undone.empty()) return std::string();
    FileHistory& file = it->second;
    const Step& step = file.Undone.back();
    Restore(path, step, *step.Before, *step.After, "redone");
    std::string label = step.Label;
    file.Done.push_back(std::move(file.Undone.back()));
    file.Undone.pop_back();
    return label;
}
