#pragma once
// The INI pane's edit commands: insert and remove sections, insert, delete
// and change idents. Each writes straight into the file the pane shows and
// changes the pane to match; questions go through AppPrompts().
#include <functional>
#include <string>

class TfmNewSection;
class TSectionListModel;
struct TSelection;

class TIniCommands {
public:
    // `currentFile` names the file the edits go into.
    TIniCommands(TSectionListModel& pane, const TSelection& selection, std::function<std::string()> currentFile)
        : pane_(pane), selection_(selection), currentFile_(std::move(currentFile))
    {
    }

    void InsertSection(TfmNewSection& dialog);
    void RemoveSection();
    void InsertIdent(TfmNewSection& dialog);
    void RemoveIdent();
    void EditIdent();

private:
    // The three write routines, each on the current file.
    bool WriteIniIdent(const std::string& section, const std::string& line);
    void DeleteIniIdent(const std::string& section, const std::string& line);

    TSectionListModel& pane_;
    const TSelection& selection_;
    std::function<std::string()> currentFile_;
};
