/*
 * Shows the program's confirmations, errors and text prompts as modal Qt dialogs over the active
 * window. AppPrompts returns whatever SetAppPrompts last stored or, while that is null, a single
 * TQtPrompts made on first use; the stored pointer is not owned and must stay valid while set.
 */
#include "app/prompts.h"

#include "dialogs/newsection_u.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QString Local(const std::string& text)
{
    // Engine strings are read in the local 8-bit encoding; InputQuery writes its answer back the
    // same way.
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

QWidget* DialogParent()
{
    // Null when no window is active, and the dialog then has no parent.
    return QApplication::activeWindow();
}

TPrompts* currentPrompts = nullptr;

} // namespace

bool TQtPrompts::Confirm(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), Local(text),
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Escape and closing the box both give No, so only an explicit Yes confirms.
    return box.exec() == QMessageBox::Yes;
}

void TQtPrompts::ErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), Local(text), QMessageBox::Ok, DialogParent());
    box.exec();
}

bool TQtPrompts::InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    QInputDialog dialog(DialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(Local(caption));
    dialog.setLabelText(Local(prompt));
    dialog.setTextValue(Local(value));
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        // Capped at 255 characters and preselected, so typing replaces the old value; on cancel
        // the caller's value stays.
        edit->setMaxLength(255);
        edit->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue().toLocal8Bit().toStdString();
    return true;
}

void TQtPrompts::ShowException(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvel"), Local(text), QMessageBox::Ok, DialogParent());
    box.exec();
}

int TQtPrompts::ShowSectionDialog(TfmNewSection& dialog)
{
    return dialog.ShowModal();
}

TPrompts& AppPrompts()
{
    static TQtPrompts standard;
    return currentPrompts ? *currentPrompts : standard;
}

void SetAppPrompts(TPrompts* prompts)
{
    currentPrompts = prompts;
}
