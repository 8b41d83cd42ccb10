#pragma once
// The favorites pane's commands. Each acts on the entry the user clicked
// (checked through the selection), asks through AppPrompts(), changes the
// list and saves the whole favorites file.
#include <QString>

#include <string>

class TfmNewSection;
class TSectionListModel;
struct TSelection;

class TFavoritesCommands {
public:
    TFavoritesCommands(TSectionListModel& favorites, const TSelection& selection, std::string file)
        : favorites_(favorites), selection_(selection), file_(std::move(file))
    {
    }

    const std::string& File() const { return file_; }
    // Replaces the list with the favorites file and draws lines under every section.
    void Load();
    void Save();

    void RemoveSection();
    void RemoveIdent();
    // The path keeps its letter case; the list changes, the file waits for the next save.
    void EditIdent();
    // `path`: what the file chooser holds.
    void AddFileToSection(TfmNewSection& dialog, const QString& path);
    void AddFileToNewSection(TfmNewSection& dialog, const QString& path);

private:
    TSectionListModel& favorites_;
    const TSelection& selection_;
    std::string file_;
};
