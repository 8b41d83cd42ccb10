/*
 * Shows a find bar over a section list box and runs a TListFinder over the list's texts. Every
 * edit of the field or of an option restarts the search in place. That search runs in slices,
 * driven by a zero-interval timer that calls Continue, and selects its target through OnSelect
 * once per search. Next and previous stop any slices, run the finder to the end, and step from the
 * selected entry over the whole match list. The note changes only through SetNote, which emits
 * NoteChanged only when the text differs.
 */
#include "controls/findbar.h"

#include "base/qtext.h"
#include "controls/core/sectionlist.h"
#include "controls/sectionlistbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using qvbase::TextEncoding;

TFindBar::TFindBar(TSectionListBox* list, TFindLayout layout, QWidget* parent)
    : QFrame(parent)
    , list_(list)
    , finder_(layout)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    field_ = new QLineEdit(this);
    field_->setObjectName("edFind");
    field_->setPlaceholderText(QStringLiteral("Find"));
    field_->setAccessibleName(QStringLiteral("Find"));
    field_->setClearButtonEnabled(true);
    // The filter sends Enter, Shift+Enter and Escape to eventFilter before the line edit handles
    // them.
    field_->installEventFilter(this);
    top->addWidget(field_, 1);
    close_ = new QToolButton(this);
    close_->setText(QStringLiteral("\u00D7"));
    close_->setToolTip(QStringLiteral("Close (Esc)"));
    close_->setAutoRaise(true);
    // Clicking the button does not take the focus from the field; Close decides where the focus
    // goes.
    close_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(close_);
    rows->addLayout(top);

    auto* options = new QHBoxLayout;
    options->setSpacing(6);
    matchCase_ = new QCheckBox(QStringLiteral("Match case"), this);
    matchCase_->setObjectName("cbFindMatchCase");
    wholeWords_ = new QCheckBox(QStringLiteral("Whole words"), this);
    wholeWords_->setObjectName("cbFindWholeWords");
    scope_ = new QComboBox(this);
    scope_->setObjectName("cbFindScope");
    const bool favorites = layout == TFindLayout::Favorites;
    // Options casts the combo's current index straight to TFindScope, so these three items must
    // stay in that order: both kinds first, then captions or names, then paths or values.
    scope_->addItem(favorites ? QStringLiteral("Captions and paths") : QStringLiteral("Names and values"));
    scope_->addItem(favorites ? QStringLiteral("Captions") : QStringLiteral("Names"));
    scope_->addItem(favorites ? QStringLiteral("Paths") : QStringLiteral("Values"));
    // ClickFocus keeps the options out of the Tab order, so the field stays the bar's only Tab
    // stop.
    for (QWidget* w :
         {static_cast<QWidget*>(matchCase_), static_cast<QWidget*>(wholeWords_), static_cast<QWidget*>(scope_)})
        w->setFocusPolicy(Qt::ClickFocus);
    options->addWidget(matchCase_);
    options->addWidget(wholeWords_);
    options->addWidget(scope_);
    options->addStretch(1);
    rows->addLayout(options);

    // Each change searches again from the selected entry, so the selection follows the typing.
    connect(field_, &QLineEdit::textChanged, this, [this] { Find(TFindMove::Here); });
    connect(matchCase_, &QCheckBox::toggled, this, [this] { Find(TFindMove::Here); });
    connect(wholeWords_, &QCheckBox::toggled, this, [this] { Find(TFindMove::Here); });
    connect(scope_, &QComboBox::currentIndexChanged, this, [this] { Find(TFindMove::Here); });
    connect(close_, &QToolButton::clicked, this, &TFindBar::Close);
    // With a zero interval the timeout comes once the event loop has handled what is pending, so
    // each slice runs between events.
    slices_.setInterval(0);
    connect(&slices_, &QTimer::timeout, this, &TFindBar::Continue);
    hide();
}

TFindOptions TFindBar::Options() const
{
    TFindOptions options;
    options.MatchCase = matchCase_->isChecked();
    options.WholeWords = wholeWords_->isChecked();
    options.Scope = static_cast<TFindScope>(scope_->currentIndex());
    return options;
}

void TFindBar::Open()
{
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void TFindBar::Close()
{
    // Checked before hiding, since hiding the bar moves the focus away from its children.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    Stop();
    hide();
    SetNote(QString());
    // After this call the list has the focus in every case; the call is skipped only when the list
    // already has it.
    if (hadFocus || !list_->hasFocus()) list_->setFocus(Qt::OtherFocusReason);
}

void TFindBar::FindNext()
{
    // An empty field gives nothing to step to, so the bar opens for typing instead.
    if (field_->text().isEmpty()) {
        Open();
        return;
    }
    // Shown without focusing the field, so F3 pressed in the list leaves the focus in the list.
    show();
    Find(TFindMove::Next);
}

void TFindBar::FindPrevious()
{
    if (field_->text().isEmpty()) {
        Open();
        return;
    }
    show();
    Find(TFindMove::Previous);
}

bool TFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (key->modifiers() & Qt::ShiftModifier)
                FindPrevious();
            else
                FindNext();
            // Returning true consumes the key so the line edit does not act on it too.
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TFindBar::SetNote(const QString& note)
{
    // Continue sets "searching" on every slice; the check keeps that from emitting NoteChanged
    // again each time.
    if (note == note_) return;
    note_ = note;
    emit NoteChanged(note_);
}

namespace {

// The time one slice of a search may take.
constexpr double kSlice = 0.008;

QString Wrapping(TFindMove move)
{
    return move == TFindMove::Previous ? QStringLiteral(" (passed the top, went on from the bottom)")
                                       : QStringLiteral(" (passed the bottom, went on from the top)");
}

}  // namespace

void TFindBar::Stop()
{
    slices_.stop();
}

void TFindBar::Find(TFindMove move)
{
    // Stops any slice under way, so an earlier search cannot run on after the finder restarts.
    Stop();
    const QString typed = field_->text();
    if (typed.isEmpty()) {
        SetNote(QString());
        return;
    }
    const TextEncoding encoding = list_->TextEncoding();
    // The finder compares bytes in the list's encoding, so the typed text is converted to match.
    std::string text = ToBytes(typed);
    if (encoding == TextEncoding::Windows1252) {
        std::string bytes;
        // A character the file's code page cannot hold is in none of its texts.
        if (!qvbase::Utf8ToWindows1252(text, bytes)) {
            SetNote(QStringLiteral("not found"));
            return;
        }
        text = std::move(bytes);
    }
    const TSectionListModel& model = list_->Sections();
    std::optional<TFindHit> from;
    TFindHit selected;
    // With no selected row, or one that maps to no item, from stays empty.
    if (model.RowItem(model.ItemIndex(), selected.Section, selected.Sub)) from = selected;
    finder_.Start(model, encoding, text, Options(), from);
    if (move == TFindMove::Here) {
        // Cleared so that the first slice that knows the target selects it.
        selected_ = false;
        Continue();
        return;
    }
    // A step from the selected entry needs every match.
    while (!finder_.Work(1.0)) {}
    const std::vector<TFindHit>& matches = finder_.Matches();
    // StepTo picks the match before or after from; its Index is negative when there is none.
    const TFindStep step = StepTo(matches, from, move);
    if (step.Index < 0) {
        SetNote(QStringLiteral("not found"));
        return;
    }
    const TFindHit hit = matches[static_cast<std::size_t>(step.Index)];
    if (OnSelect) OnSelect(hit.Section, hit.Sub);
    // For example, Index 2 of 41 matches gives "3 of 41", with the wrapping note when the step
    // went past an end.
    SetNote(QStringLiteral("%1 of %2").arg(step.Index + 1).arg(matches.size()) +
            (step.Wrapped ? Wrapping(move) : QString()));
}

void TFindBar::Continue()
{
    // Work returns true once every match is counted.
    const bool done = finder_.Work(kSlice);
    bool wrapped = false;
    // The target is often known before the search is done, so it is selected early.
    const std::optional<TFindHit> target = finder_.Target(&wrapped);
    // Selecting only once per search keeps later slices from pulling the selection back after the
    // user has moved it.
    if (target && !selected_) {
        selected_ = true;
        if (OnSelect) OnSelect(target->Section, target->Sub);
    }
    if (!done) {
        SetNote(QStringLiteral("searching\u2026"));
        // Schedules the next slice.
        slices_.start();
        return;
    }
    Stop();
    const std::vector<TFindHit>& matches = finder_.Matches();
    if (!target) {
        SetNote(QStringLiteral("not found"));
        return;
    }
    // The target's position in the matches, found by lower_bound, which needs the matches in
    // ascending order. A target that is the third match gives index 2 and "3 of N". The Next
    // wording is used because an in-place search goes forward from the selection.
    const int index = static_cast<int>(std::lower_bound(matches.begin(), matches.end(), *target) - matches.begin());
    SetNote(QStringLiteral("%1 of %2").arg(index + 1).arg(matches.size()) +
            (wrapped ? Wrapping(TFindMove::Next) : QString()));
}
