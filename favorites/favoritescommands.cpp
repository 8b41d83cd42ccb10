/*
 * Carries out the favorites pane's commands against the shared section list: each checks the
 * clicked entry through the selection, asks through AppPrompts(), changes the list and, except
 * EditIdent, ends in Save(). Load and Save share stamp_ and whole_: Load records the file's stamp
 * and whether it was read whole, Save checks both before it overwrites the file and then refreshes
 * them. Typed texts pass OneLine before they reach the list, so the list never holds what the file
 * could not write back.
 */
#include "favorites/favoritescommands.h"

#include "app/core/selection.h"
#include "base/qtext.h"
#include "controls/core/sectionlist.h"
#include "dialogs/newsection_u.h"
#include "dialogs/prompts.h"
#include "favorites/favoritesfile.h"
#include "favorites/favoritesstore.h"

#include <algorithm>

void TFavoritesCommands::Load()
{
    // Runs before the stamp is taken, so contents put back here are not later seen as another
    // program's change.
    OfferToRestore(file_);
    // Stamped before the read: a write that lands between the two makes Save ask, whereas stamping
    // after the read could miss it.
    stamp_ = FavoritesStamp(file_);
    TFavoritesLoad load = ReadFavorites(file_);
    whole_ = load.Whole;
    favorites_.Assign(std::move(load.Sections));
    for (int i = 0; i < favorites_.Count(); ++i) favorites_.SetLines(i, slHorizontal);
    if (load.Notes.empty()) return;
    std::string text = "The favorites file " + file_ + " was not taken as it was:";
    // At most ten notes are listed; with 13 notes the box shows ten lines and then "(3 more)".
    const std::size_t shown = std::min<std::size_t>(load.Notes.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) text += "\r\n" + load.Notes[i];
    if (load.Notes.size() > shown) text += "\r\n(" + std::to_string(load.Notes.size() - shown) + " more)";
    AppPrompts().ErrorBox(text);
}

void TFavoritesCommands::Save()
{
    // Answering No here or below returns before anything is written, so whole_ and stamp_ keep
    // their values and the next save asks again.
    if (!whole_ &&
        !AppPrompts().Confirm("The favorites file " + file_ +
                              " was not read whole. Saving replaces the entries that could not be read. Save anyway?"))
        return;
    // A file gone since holds nothing to lose.
    if (const TFileStamp now = FavoritesStamp(file_);
        now.Exists && now != stamp_ &&
        !AppPrompts().Confirm(
            "The favorites file " + file_ +
            " was changed by another program since it was read. Saving replaces those changes. Save anyway?"))
        return;
    // The first save into the user's configuration folder makes the folder.
    CreateFolderOf(file_);
    // When this raises, the two lines below are skipped and the warnings still apply to the next
    // save.
    SaveSectionsToIni(favorites_, file_);
    // The file now holds exactly the list, so entries once left unread can no longer be lost.
    whole_ = true;
    // Restamped so this program's own write is not taken for another program's at the next save.
    stamp_ = FavoritesStamp(file_);
}

bool TFavoritesCommands::OneLine(const std::string& text, const char* what)
{
    if (FitsOneLine(text)) return true;
    AppPrompts().ErrorBox(std::string("A ") + what + " cannot hold a line break or a zero byte. Nothing was changed.");
    return false;
}

void TFavoritesCommands::RemoveSection()
{
    const TSelectionState& sel = selection_.Values;
    // The selection's index is checked against the current list before Delete uses it.
    if (!selection_.FavSectionSelected(favorites_)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete section " + sel.FavSectionName + " ?")) return;
    // Deletes by the index in the selection and writes the file at once.
    favorites_.Delete(sel.FavSectionIndex);
    Save();
}

void TFavoritesCommands::RemoveIdent()
{
    const TSelectionState& sel = selection_.Values;
    if (!selection_.FavSubItemSelected(favorites_)) {
        AppPrompts().ErrorBox(kNoIdentSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete Ident " + sel.FavFileName + " ?")) return;
    favorites_.DeleteSubItem(sel.FavSectionIndex, sel.FavSubItemIndex);
    Save();
}

void TFavoritesCommands::EditIdent()
{
    const TSelectionState& sel = selection_.Values;
    if (!selection_.FavSubItemSelected(favorites_)) {
        AppPrompts().ErrorBox(kNoIdentSelected);
        return;
    }
    std::string value = sel.FavFileName;
    if (!AppPrompts().InputQuery("Change values", "New value", value)) return;
    // Checked after the box, so a cancelled or rejected value leaves the list unchanged.
    if (!OneLine(value, "path")) return;
    favorites_.SetSubItem(sel.FavSectionIndex, sel.FavSubItemIndex, value);
}

void TFavoritesCommands::AddFileToSection(TfmNewSection& dialog, const QString& path)
{
    const TSelectionState& sel = selection_.Values;
    dialog.Prepare(QStringLiteral("Add to this Section..."), FromBytes(sel.FavSectionName), false, path, ecNormal);
    // An empty section name counts as no selection, even though the dialog was already prepared.
    if (sel.FavSectionName.empty() || !selection_.FavSectionSelected(favorites_)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    // Only 1 (OK) goes on; any other result leaves list and file unchanged.
    if (AppPrompts().ShowSectionDialog(dialog) != 1) return;
    const std::string typed = ToBytes(dialog.edSubitemString->Text());
    if (!OneLine(typed, "path")) return;
    favorites_.AddSubItem(sel.FavSectionIndex, typed);
    Save();
}

void TFavoritesCommands::AddFileToNewSection(TfmNewSection& dialog, const QString& path)
{
    // Favorite section captions are upper case.
    dialog.Prepare(QStringLiteral("Add to a new Section..."), QStringLiteral("NEW SECTION"), true, path, std::nullopt,
                   ecUpperCase);
    if (AppPrompts().ShowSectionDialog(dialog) != 1) return;
    const std::string caption = ToBytes(dialog.edSectionName->Text());
    const std::string typed = ToBytes(dialog.edSubitemString->Text());
    // Both texts are checked before Add, so a rejected path does not leave an empty new section
    // behind.
    if (!OneLine(caption, "section name") || !OneLine(typed, "path")) return;
    // Add returns the new section's index, which receives the path.
    const int index = favorites_.Add(caption);
    favorites_.AddSubItem(index, typed);
    Save();
}
