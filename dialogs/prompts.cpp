/*
 * Qt forms of the application's prompts. They cover yes/no confirmation, the error and exception
 * boxes, a text query, the section dialog and the close-without-saving question. AppPrompts hands
 * out either a set installed by SetAppPrompts or a built-in TQtPrompts. OfferToRestore asks
 * through that set before rewriting a file found half-written, and raises EAppError when the
 * restore fails.
 */
#include "dialogs/prompts.h"

#include "base/errors.h"
#include "base/qtext.h"
#include "dialogs/newsection_u.h"
#include "inifile/fileio.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cstring>

namespace {

// Message texts use CRLF between lines; a label wants plain line feeds.
QString MessageText(const std::string& text)
{
    QString result = FromBytes(text);
    // Only CRLF pairs become LF; a lone CR stays in the text.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}

QWidget* DialogParent()
{
    // With no active window this is null, and the box opens as a top-level window.
    return QApplication::activeWindow();
}

// Null selects the built-in prompts. The pointer does not own what it points to.
TPrompts* currentPrompts = nullptr;

}  // namespace

bool TQtPrompts::Confirm(const std::string& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), MessageText(text),
                    QMessageBox::Yes | QMessageBox::No, DialogParent());
    // Enter answers Yes; Escape or closing the box answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TQtPrompts::ErrorBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), MessageText(text), QMessageBox::Ok, DialogParent());
    box.exec();
}

bool TQtPrompts::InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    QInputDialog dialog(DialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(FromBytes(caption));
    dialog.setLabelText(FromBytes(prompt));
    const QString preset = FromBytes(value);
    // The first line edit of the input dialog is taken; without one the text has no length limit.
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        // At most 255 typed characters; a longer preset text stays whole.
        edit->setMaxLength(std::max<int>(255, static_cast<int>(preset.size())));
    }
    dialog.setTextValue(preset);
    if (auto* edit = dialog.findChild<QLineEdit*>()) edit->selectAll();
    // Wide enough for the title (with room for the window manager's buttons)
    // and for a long path in the field, within the screen.
    const QFontMetrics metrics(dialog.font());
    // For example, a title 150 px wide wants 310 and a preset 700 px wide wants 760, so the width
    // becomes 760. The width is clamped between 360 and three quarters of the screen, and never
    // goes below 360. A width of 1024 is assumed when there is no screen.
    const int wanted =
        std::max(metrics.horizontalAdvance(dialog.windowTitle()) + 160, metrics.horizontalAdvance(preset) + 60);
    const int screenWidth = dialog.screen() ? dialog.screen()->availableGeometry().width() : 1024;
    dialog.resize(std::clamp(wanted, 360, std::max(360, screenWidth * 3 / 4)), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted) return false;
    // Text the user left as it was keeps its bytes, also where they are not
    // valid in the local encoding.
    if (dialog.textValue() != preset) value = ToBytes(dialog.textValue());
    return true;
}

void TQtPrompts::ShowException(const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvel"), MessageText(text), QMessageBox::Ok,
                    DialogParent());
    box.exec();
}

int TQtPrompts::ShowSectionDialog(TfmNewSection& dialog)
{
    return dialog.ShowModal();
}

bool TQtPrompts::ConfirmCloseUnsaved(const std::string& message)
{
    // NoButton leaves only the two buttons added below.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"), MessageText(message), QMessageBox::NoButton,
                    DialogParent());
    QPushButton* close = box.addButton(QStringLiteral("Close Without Saving"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    // Escape or closing the box reports the cancel button, so every way out except the destructive
    // button gives false.
    return box.clickedButton() == close;
}

TPrompts& AppPrompts()
{
    static TQtPrompts standard;
    // The built-in set is made on first use and lives until the program ends.
    return currentPrompts ? *currentPrompts : standard;
}

void SetAppPrompts(TPrompts* prompts)
{
    // nullptr brings back the built-in set. The caller keeps ownership and must keep the object
    // alive while it is installed.
    currentPrompts = prompts;
}

void OfferToRestore(const std::string& fileName)
{
    // Any result other than Interrupted returns without asking.
    if (qvini::FindInterruptedWrite(fileName).kind != qvini::InterruptedWrite::Interrupted) return;
    if (!AppPrompts().Confirm(fileName + " was being rewritten when Quorvel stopped, and is not whole.\r\n"
                                         "Put back its contents from before that change?"))
        return;
    // RestoreInterruptedWrite fills this with an errno value, which strerror turns into the
    // message.
    int reason = 0;
    if (!qvini::RestoreInterruptedWrite(fileName, &reason))
        throw EAppError("Unable to restore " + fileName + ": " + std::strerror(reason));
}
