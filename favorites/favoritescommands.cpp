#include "favorites/favoritescommands.h"

#include "app/core/selection.h"
#include "base/qtext.h"
#include "controls/core/sectionlist.h"
#include "dialogs/newsection_u.h"
#include "dialogs/prompts.h"
#include "favorites/favoritesfile.h"
#include "favorites/favoritesstore.h"

void TFavoritesCommands::Load()
{
    LoadSectionsFromIni(favorites_, file_);
    for (int i = 0; i < favorites_.Count(); ++i)
        favorites_.SetLines(i, slHorizontal);
}

void TFavoritesCommands::Save()
{
    // The first save into the user's configuration folder makes the folder.
    CreateFolderOf(file_);
    SaveSectionsToIni(favorites_, file_);
}

void TFavoritesCommands::RemoveSection()
{
    const TSelectionState& sel = selection_.Values;
    if (!selection_.FavSectionSelected(favorites_)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (!AppPrompts().Confirm("Delete section " + sel.FavSectionName + " ?"))
        return;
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
    if (!AppPrompts().Confirm("Delete Ident " + sel.FavFileName + " ?"))
        return;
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
    if (!AppPrompts().InputQuery("Change values", "New value", value))
        return;
    favorites_.SetSubItem(sel.FavSectionIndex, sel.FavSubItemIndex, value);
}

void TFavoritesCommands::AddFileToSection(TfmNewSection& dialog, const QString& path)
{
    const TSelectionState& sel = selection_.Values;
    dialog.Prepare(QStringLiteral("Add to this Section..."), FromBytes(sel.FavSectionName), false, path, ecNormal);
    if (sel.FavSectionName.empty() || !selection_.FavSectionSelected(favorites_)) {
        AppPrompts().ErrorBox(kNoSectionSelected);
        return;
    }
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    favorites_.AddSubItem(sel.FavSectionIndex, ToBytes(dialog.edSubitemString->Text()));
    Save();
}

void TFavoritesCommands::AddFileToNewSection(TfmNewSection& dialog, const QString& path)
{
    // Favorite section captions are upper case.
    dialog.Prepare(QStringLiteral("Add to a new Section..."), QStringLiteral("NEW SECTION"), true, path, std::nullopt,
                   ecUpperCase);
    if (AppPrompts().ShowSectionDialog(dialog) != 1)
        return;
    const int index = favorites_.Add(ToBytes(dialog.edSectionName->Text()));
    favorites_.AddSubItem(index, ToBytes(dialog.edSubitemString->Text()));
    Save();
}
