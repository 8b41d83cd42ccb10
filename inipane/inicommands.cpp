#include "inipane/inicommands.h"

#include "app/core/selection.h"
#include "base/qtext.h"
#include "controls/core/sectionlist.h"
#include "dialogs/newsection_u.h"
#include "dialogs/prompts.h"
#include "inipane/identedit.h"

bool TIniCommands::WriteIniIdent(const std::string& section, const std::string& line)
{
    WriteIdentLine(currentFile_(), section, line);
    return true;
}

void TIniCommands::DeleteIniIdent(const std::string& section, const std::string& line)
{
    DeleteIdentLine(currentFile_(), section, line);
}

void TIniCommands::InsertSection(TfmNewSection& dialog)
{
    dialog.Prepare(QStringLiteral("Add Section..."), QStringLiteral("New Section"), true, QStringLiteral("New Ident="));
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    const std::string line = ToBytes(dialog.edSubitemString->Text());
    const std::string section = ToBytes(dialog.edSectionName->Text());
    WriteIniIdent(section, line);
    const int index = pane_.Add(section);
    pane_.AddSubItem(index, line);
}

void TIniCommands::RemoveSection()
{
    const TSelectionState& sel = selection_.Values;
    if (!selection_.IniSectionSelected(pane_)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete section " + sel.IniSectionName + " ?"))
        return;
    // The file first: a failed erase leaves the section on screen, as in the file.
    EraseIniSection(currentFile_(), sel.IniSectionName);
    pane_.Delete(sel.IniSectionIndex);
}

void TIniCommands::InsertIdent(TfmNewSection& dialog)
{
    const TSelectionState& sel = selection_.Values;
    dialog.Prepare(QStringLiteral("Add to this Section..."), FromBytes(sel.IniSectionName), false,
                   QStringLiteral("New Ident="), ecNormal);
    if (sel.IniSectionName.empty() || !selection_.IniSectionSelected(pane_)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    const std::string line = ToBytes(dialog.edSubitemString->Text());
    // The name field shows the section upper-cased; the file's own spelling is
    // the one clicked.
    WriteIniIdent(sel.IniSectionName, line);
    pane_.AddSubItem(sel.IniSectionIndex, line);
}

void TIniCommands::RemoveIdent()
{
    const TSelectionState& sel = selection_.Values;
    if (!selection_.IniSubItemSelected(pane_)) {
        AppPrompts().ErrorBox(kNoIdentSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete Ident " + sel.IniIdentLine + " ?"))
        return;
    // The file first: a failed delete leaves the line on screen, as in the file.
    DeleteIniIdent(sel.IniSectionName, sel.IniIdentLine);
    pane_.DeleteSubItem(sel.IniSectionIndex, sel.IniSubItemIndex);
}

void TIniCommands::EditIdent()
{
    const TSelectionState& sel = selection_.Values;
    if (!selection_.IniSubItemSelected(pane_)) {
        AppPrompts().ErrorBox(kNoIdentSelected);
        return;
    }
    std::string line = sel.IniIdentLine;
    if (!AppPrompts().InputQuery("Change values", "New value", line))
        return;
    // An unchanged line has nothing to write; writing it back could only cut a
    // value longer than a read returns.
    if (line == sel.IniIdentLine)
        return;
    WriteIniIdent(sel.IniSectionName, line);
    pane_.SetSubItem(sel.IniSectionIndex, sel.IniSubItemIndex, line);
}
