#pragma once
// TFindBar: the find field of a section list box, a small bar shown over the
// list. Typing looks for the text in the list's captions and sub items (see
// TListFinder) and selects the first match at or after the selected entry;
// Enter and Shift+Enter (and the window's F3 / Shift+F3 through FindNext and
// FindPrevious) go to the next and previous match, wrapping at the ends;
// Escape closes the bar and gives the focus back to the list, leaving the
// selection where it is.
//
// The bar selects through OnSelect, which must select the entry as a click
// would (expanding its section and scrolling to it). What it found is told
// by NoteChanged: "3 of 41", "not found", a note on wrapping.
//
// Typing never holds the window up: the search runs in slices between
// events. The entry to select is usually known in the first slice; until
// every match is counted the note says "searching", so that a count shown
// is always exact. Next and previous finish a search still under way.
#include "controls/core/finder.h"

#include <QFrame>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TSectionListBox;

class TFindBar : public QFrame {
    Q_OBJECT
public:
    TFindBar(TSectionListBox* list, TFindLayout layout, QWidget* parent = nullptr);

    std::function<void(int section, int sub)> OnSelect;

    QLineEdit* Field() const { return field_; }
    QCheckBox* MatchCase() const { return matchCase_; }
    QCheckBox* WholeWords() const { return wholeWords_; }
    QComboBox* Scope() const { return scope_; }  // items in TFindScope order
    TFindOptions Options() const;
    QString Note() const { return note_; }

    // Shows the bar with the field focused and its text selected.
    void Open();
    // Hides the bar; the list gets the focus back.
    void Close();
    // The next / previous match. With an empty field the bar opens instead.
    void FindNext();
    void FindPrevious();

signals:
    void NoteChanged(const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Find(TFindMove move);
    // One slice of the search under way; selects its entry when known.
    void Continue();
    void SetNote(const QString& note);
    void Stop();

    TSectionListBox* list_;
    TListFinder finder_;
    QLineEdit* field_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWords_;
    QComboBox* scope_;
    QToolButton* close_;
    QString note_;
    QTimer slices_;
    bool selected_ = false;  // the search under way has selected its entry
};
