#include "controls/editn.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

#include <limits>

namespace {

// Keeps the text upper case in ecUpperCase mode whichever way it arrives:
// typing, pasting, dropping, input methods, undo.
class UpperCaseValidator : public QValidator {
public:
    explicit UpperCaseValidator(TEditN* edit)
        : QValidator(edit)
        , edit_(edit)
    {
    }

    State validate(QString& input, int& pos) const override
    {
        if (edit_->CharCase() == ecUpperCase) {
            const QString upper = TEditN::ToUpper(input);
            if (upper != input) {
                pos = int(TEditN::ToUpper(input.left(pos)).size());
                input = upper;
            }
        }
        return Acceptable;
    }

private:
    TEditN* edit_;
};

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

TEditN::TEditN(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new UpperCaseValidator(this));
    connect(qApp, &QApplication::focusChanged, this, &TEditN::OnFocusChanged);
    ApplyColors();
}

QString TEditN::ToUpper(const QString& text)
{
    return QLocale::system().toUpper(text);
}

void TEditN::SetCharCase(TEditCharCase mode)
{
    charCase_ = mode;
    if (mode == ecUpperCase && ToUpper(text()) != text()) SetText(text());
}

void TEditN::SetText(const QString& text)
{
    const QString shown = charCase_ == ecUpperCase ? ToUpper(text) : text;
    setText(shown);
    setCursorPosition(0);
    // Set while the field holds its window's focus (the dialog hidden between
    // two uses): the new text is what the user starts from when it reopens.
    if (window()->focusWidget() == this) enteredText_ = shown;
}

void TEditN::focusInEvent(QFocusEvent* event)
{
    // A dialog that is being shown sends its focus widget a FocusIn before
    // the window is active; the real one follows with the activation.
    if (!hasFocus()) {
        event->accept();
        return;
    }
    const Qt::FocusReason reason = event->reason();
    // Our own AutoSelect decides about the selection, not QLineEdit's.
    const bool keyboard =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    QFocusEvent plain(QEvent::FocusIn, keyboard ? Qt::OtherFocusReason : reason);
    QLineEdit::focusInEvent(&plain);

    // The window coming back (dialog reopened, other application left) or a
    // context menu closing is no focus change for a field that already
    // looked focused.
    const bool comingBack = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
    if (!(comingBack && looksFocused_)) Entered(reason);
}

void TEditN::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Left();
}

void TEditN::OnFocusChanged(QWidget* /*old*/, QWidget* now)
{
    // The focus went elsewhere in our window while the window was inactive
    // (a dialog reopened with the focus on another control).
    if (looksFocused_ && now && now != this && now->window() == window()) Left();
}

void TEditN::Entered(Qt::FocusReason reason)
{
    hadFocus_ = true;
    looksFocused_ = true;
    enteredText_ = text();
    ApplyColors();
    if (autoSelect_ && reason != Qt::MouseFocusReason) selectAll();
}

void TEditN::Left()
{
    looksFocused_ = false;
    ApplyColors();
}

void TEditN::ApplyColors()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, looksFocused_ ? ColorOnFocus : ColorNotFocused);
    QColor textColor = FontColorOnNotFocus;
    if (looksFocused_)
        textColor = FontColorOnFocus;
    else if (!hadFocus_)
        textColor = window()->palette().color(QPalette::WindowText);
    pal.setColor(QPalette::Active, QPalette::Text, textColor);
    pal.setColor(QPalette::Inactive, QPalette::Text, textColor);
    // Disabled: greyed, yet readable on silver.
    pal.setColor(QPalette::Disabled, QPalette::Text, ColorDisabledText);
    setPalette(pal);
}

bool TEditN::DefaultButtonTakesEnter() const
{
    const auto* dialog = qobject_cast<const QDialog*>(window());
    if (!dialog) return false;
    const auto buttons = dialog->findChildren<QPushButton*>();
    for (const QPushButton* button : buttons)
        if (button->isDefault() && button->isVisible()) return true;
    return false;
}

void TEditN::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;

    // The Enter character moves on to the next control when it reaches the
    // field: Shift+Enter always, plain Enter when no default button takes it.
    if (IsEnterKey(event) && (mods == Qt::ShiftModifier || (mods == Qt::NoModifier && !DefaultButtonTakesEnter()))) {
        focusNextChild();
        event->accept();
        return;
    }

    // Shift+Escape: back to the text the field held when it was entered
    // (undoable like any edit).
    if (event->key() == Qt::Key_Escape && mods == Qt::ShiftModifier) {
        selectAll();
        insert(enteredText_);
        selectAll();
        event->accept();
        return;
    }

    // Typed letters go in upper case as they are (one undo step per key);
    // the validator would otherwise convert the whole text afterwards.
    if (charCase_ == ecUpperCase && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        const QString upper = ToUpper(event->text());
        if (upper != event->text()) {
            QKeyEvent converted(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                                event->nativeVirtualKey(), event->nativeModifiers(), upper, event->isAutoRepeat(),
                                quint16(event->count()), event->device());
            QLineEdit::keyPressEvent(&converted);
            event->setAccepted(converted.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
