/*
 * Carries out the INI pane's edit commands on the shown file. Each command checks that a file is
 * shown, asks its question through AppPrompts(), turns typed UTF-8 into the file's bytes with
 * ForFile and hands one qvini call to Write. Write optionally snapshots the file for undo, runs
 * the call, records the bytes before and after, and rereads the pane. Sections and lines are
 * addressed by refs (name plus occurrence) taken from the pane before the write, so the command
 * can find the edited entry again in the reread pane and select it.
 */
#include "inipane/inicommands.h"

#include "app/core/selection.h"
#include "base/errors.h"
#include "base/qtext.h"
#include "controls/core/sectionlist.h"
#include "controls/sectionlistbox.h"
#include "dialogs/newsection_u.h"
#include "dialogs/prompts.h"
#include "inipane/identedit.h"
#include "inipane/inipane.h"
#include "inipane/undohistory.h"

using qvbase::TextEncoding;

namespace {

const char* const kNoFileShown = "No INI file is shown.\r\nView a file to edit it.";

// The model reached here is the one that Reload refills through FillIniPane, so any row or section
// index taken from it before a write is stale afterwards.
TSectionListModel& Model(TIniPane& pane)
{
    return pane.List()->Sections();
}

// Typed text that no INI line can hold is refused before anything is written.
void RequireOneLine(const std::string& text, const char* what)
{
    // The view is given an explicit length of 3 so the zero byte is part of the searched set; a
    // plain literal would end at it.
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw EAppError(std::string("A ") + what + " cannot hold a line break or a zero byte. Nothing was changed.");
}

}  // namespace

void TIniCommands::CheckFileShown() const
{
    if (!pane_.File().Shown) throw EAppError(kNoFileShown);
}

template <typename F> void TIniCommands::Write(const std::string& label, F&& write)
{
    // The path is copied once, so the snapshot before, the write and the snapshot after all use
    // the same file.
    const std::string path = pane_.File().Path;
    TUndoHistory::Bytes before;
    // Without a history nothing is read, so a write costs no extra file reads.
    if (history_ != nullptr) before = TUndoHistory::ReadFile(path);
    try {
        write();
    } catch (const EAppError&) {
        pane_.Reload();
        throw;
    }
    // The after bytes are read before Reload, straight from the file that was just written.
    if (history_ != nullptr) history_->Record(path, label, std::move(before), TUndoHistory::ReadFile(path));
    pane_.Reload();
}

std::string TIniCommands::ForUser(const std::string& bytes) const
{
    // Only Windows-1252 files are converted; text of any other encoding passes through as it is.
    if (pane_.File().Encoding != TextEncoding::Windows1252) return bytes;
    std::string utf8;
    qvbase::Windows1252ToUtf8(bytes, utf8);
    return utf8;
}

std::string TIniCommands::ForFile(const std::string& utf8) const
{
    if (pane_.File().Encoding != TextEncoding::Windows1252) return utf8;
    std::string bytes;
    char32_t bad = 0;
    // On failure `bad` holds the character Windows-1252 lacks. fromUcs4 makes that one code point
    // into text so the message can show it.
    if (!qvbase::Utf8ToWindows1252(utf8, bytes, &bad)) {
        const QString character = QString::fromUcs4(&bad, 1);
        throw EAppError("The character \"" + ToBytes(character) + "\" cannot be written into " + pane_.File().Path +
                        ": the file holds 8-bit text (Windows-1252), which has no such character. Nothing was changed");
    }
    return bytes;
}

void TIniCommands::SelectLine(int section, const std::string& ident, int occurrence)
{
    // A section that was not found (-1) selects nothing, leaving whatever selection the reread
    // restored.
    if (section < 0) return;
    // An ident that was not found gives sub -1, so Select picks the section header instead.
    const int sub = FindLine(Model(pane_), section, ident, occurrence, pane_.File().Encoding);
    pane_.Select(section, sub);
}

void TIniCommands::InsertSection(TfmNewSection& dialog)
{
    CheckFileShown();
    dialog.Prepare(QStringLiteral("Add Section..."), QStringLiteral("New Section"), true, QStringLiteral("New Ident="),
                   std::nullopt, ecNormal);
    // Any dialog result but 1 counts as a cancel, and nothing is written.
    if (AppPrompts().ShowSectionDialog(dialog) != 1) return;
    // The name is trimmed and converted to file bytes before the checks, so a character the file
    // cannot hold is reported ahead of a line break.
    const std::string section = ForFile(ToBytes(dialog.edSectionName->Text().trimmed()));
    RequireOneLine(section, "section name");
    const std::string typed = ToBytes(dialog.edSubitemString->Text());
    RequireOneLine(typed, "line");
    const TIdentLine line = SplitIdentLine(ForFile(typed));
    // The empty-name check comes after SplitIdentLine, so a bad ident line is reported before a
    // missing name.
    if (section.empty()) throw EAppError("The section name is empty.\r\nType a name for the new section");
    // The lambda uses this copy, so the path and state it sees are the ones from before Write's
    // reread replaces pane_.File().
    const TIniPaneFile file = pane_.File();
    // A file that was missing when viewed may be made; one that went away since may not.
    const bool mayCreate = file.State == qvini::FileState::Missing;
    Write("Insert Section " + ForUser(section),
          [&] { qvini::InsertSection(file.Path, section, line.Ident, line.Value, mayCreate); });
    // The section is looked up after the reread as occurrence 0, which is the first section of
    // that name in the pane.
    const int index = FindSection(Model(pane_), {section, 0}, pane_.File().Encoding);
    SelectLine(index, line.Ident, 0);
}

void TIniCommands::RemoveSection()
{
    CheckFileShown();
    const TSelectionState& sel = selection_.Values;
    TSectionListModel& model = Model(pane_);
    if (!selection_.IniSectionSelected(model)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete section " + ForUser(sel.IniSectionName) + " ?")) return;
    // The ref (the caption plus the count of same-named sections above it) is taken before the
    // write so EraseSectionAt removes the clicked one among duplicates.
    const qvini::IniSectionRef ref = SectionRefAt(model, sel.IniSectionIndex, pane_.File().Encoding);
    Write("Remove Section " + ForUser(sel.IniSectionName), [&] { qvini::EraseSectionAt(pane_.File().Path, ref); });
}

void TIniCommands::InsertIdent(TfmNewSection& dialog)
{
    CheckFileShown();
    const TSelectionState& sel = selection_.Values;
    TSectionListModel& model = Model(pane_);
    dialog.Prepare(QStringLiteral("Add to this Section..."), FromBytes(sel.IniSectionName, pane_.File().Encoding),
                   false, QStringLiteral("New Ident="), ecNormal, ecNormal);
    if (sel.IniSectionName.empty() || !selection_.IniSectionSelected(model)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (AppPrompts().ShowSectionDialog(dialog) != 1) return;
    const std::string typed = ToBytes(dialog.edSubitemString->Text());
    RequireOneLine(typed, "line");
    const TIdentLine line = SplitIdentLine(ForFile(typed));
    const qvini::IniSectionRef ref = SectionRefAt(model, sel.IniSectionIndex, pane_.File().Encoding);
    Write("Insert Ident " + ForUser(line.Ident + "=" + line.Value),
          [&] { qvini::InsertIdentAt(pane_.File().Path, ref, line.Ident, line.Value); });
    // The section is found again by its ref after the reread. The new ident is selected as
    // occurrence 0, which is its first line of that name.
    SelectLine(FindSection(Model(pane_), ref, pane_.File().Encoding), line.Ident, 0);
}

void TIniCommands::RemoveIdent()
{
    CheckFileShown();
    const TSelectionState& sel = selection_.Values;
    TSectionListModel& model = Model(pane_);
    if (!selection_.IniSubItemSelected(model)) {
        AppPrompts().ErrorBox(kNoIdentSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete Ident " + ForUser(sel.IniIdentLine) + " ?")) return;
    // The ref carries the ident, the value and the occurrence of the clicked line among lines with
    // the same ident.
    const qvini::IniLineRef ref = LineRefAt(model, sel.IniSectionIndex, sel.IniSubItemIndex, pane_.File().Encoding);
    Write("Delete Ident " + ForUser(sel.IniIdentLine), [&] { qvini::DeleteIdentAt(pane_.File().Path, ref); });
}

void TIniCommands::EditIdent()
{
    CheckFileShown();
    const TSelectionState& sel = selection_.Values;
    TSectionListModel& model = Model(pane_);
    if (!selection_.IniSubItemSelected(model)) {
        AppPrompts().ErrorBox(kNoIdentSelected);
        return;
    }
    // Both `shown` and `typed` are UTF-8, so the unchanged test and the history label compare and
    // show text as the user saw it.
    const std::string shown = ForUser(sel.IniIdentLine);
    std::string typed = shown;
    if (!AppPrompts().InputQuery("Change values", "New value", typed)) return;
    // An unchanged line has nothing to write.
    if (typed == shown) return;
    RequireOneLine(typed, "line");
    const TIdentLine line = SplitIdentLine(ForFile(typed));
    const qvini::IniLineRef ref = LineRefAt(model, sel.IniSectionIndex, sel.IniSubItemIndex, pane_.File().Encoding);
    Write("Change Ident " + shown + " to " + typed,
          [&] { qvini::ChangeIdentAt(pane_.File().Path, ref, line.Ident, line.Value); });
    const TIniPaneFile& file = pane_.File();
    const int section = FindSection(Model(pane_), ref.in, file.Encoding);
    // If the ident kept its name (as the file compares names), the line is still the same
    // occurrence, so ref.occurrence finds it. A renamed ident is selected as the first line with
    // the new name.
    if (qvini::SameIniName(line.Ident, ref.ident, file.Encoding))
        SelectLine(section, ref.ident, ref.occurrence);
    else
        SelectLine(section, line.Ident, 0);
}
