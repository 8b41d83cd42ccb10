#pragma once
// The favorites pane's commands. Each acts on the entry the user clicked
// (checked through the selection), asks through AppPrompts(), changes the
// list and saves the whole favorites file.
#include "favorites/favoritesstore.h"

#include <QString>

#include <string>

class TfmNewSection;
class TSectionListModel;
struct TSelection;

class TFavoritesCommands {
public:
    TFavoritesCommands(TSectionListModel& favorites, const TSelection& selection, std::string file)
        : favorites_(favorites)
        , selection_(selection)
        , file_(std::move(file))
    {
    }

    const std::string& File() const { return file_; }
    // Replaces the list with the favorites file and draws lines under every
    // section. What the load had to change or leave out is shown once, in one
    // error box.
    void Load();
    // Writes the list over the favorites file. It asks first (Confirm) when the
    // save could lose entries: the file was not read whole, or another program
    // wrote it since this one last read or wrote it. No leaves the file as it is.
    void Save();

    void RemoveSection();
    void RemoveIdent();
    // The path keeps its letter case; the list changes, the file waits for the next save.
    void EditIdent();
    // `path`: what the file chooser holds.
    void AddFileToSection(TfmNewSection& dialog, const QString& path);
    void AddFileToNewSection(TfmNewSection& dialog, const QString& path);

private:
    // False, after an error box naming what, when text holds a line break or a zero byte.
    static bool OneLine(const std::string& text, const char* what);

    TSectionListModel& favorites_;
    const TSelection& selection_;
    std::string file_;
    bool whole_ = true;  // the list holds all the file held when last read
    TFileStamp stamp_;   // the file as last read or written
};
