#pragma once
// TFilenameEdit: a read-only field showing a chosen file path, with a browse
// button inside its right end that opens the open-file dialog, and that
// takes a file dropped onto it from a file manager.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
#include <QFileDialog>
class QLineEdit;
class QToolButton;

class TFilenameEdit : public QWidget {
    Q_OBJECT
public:
    explicit TFilenameEdit(QWidget* parent = nullptr);
    ~TFilenameEdit() override;

    // The path in the field: the text itself when a file exists there, else
    // its first item read as a command line without the quotes; "" when empty.
    QString FileName() const;
    // What the field shows: the path as chosen, in double quotes when it
    // contains a blank.
    QString Text() const;
    // Puts `text` into the field as it stands.
    void SetText(const QString& text);

    // The folder the dialog starts in. One trailing '/' is dropped unless it
    // is the root: "./" becomes ".", "/" stays "/".
    void SetInitialDir(const QString& dir);
    QString InitialDir() const { return initialDir_; }

    // Raised when the button is clicked, before the dialog opens: `name` is
    // the current FileName, `action` true; false skips the dialog.
    std::function<void(QString& name, bool& action)> OnBeforeDialog;

    // The drop: the first of `paths` becomes the field's text. Raises
    // EAppError "Invalid file name - <path>" for a name the chooser refuses
    // (empty, holding one of < > " [ ] |, longer than 254 characters); the
    // field then keeps its text. An empty list or path changes nothing.
    void DropPaths(const QStringList& paths);

    // What a click on the button does: runs the open-file dialog.
    void ButtonClick();

    // The dialog's settings.
    static QString DialogTitle() { return QStringLiteral("Open file"); }
    static QString DefaultExt() { return QStringLiteral("INI"); }
    // "INI Files" (any letter case of .ini) and "All Files".
    static QStringList NameFilters();

    // The parts, for the window's layout and for tests.
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }
    // The open-file dialog while it runs, else nullptr.
    QFileDialog* ActiveDialog() const { return dialog_; }

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ApplyFieldColors();

    QLineEdit* edit_;
    QToolButton* button_;
    QString initialDir_;
    int filterIndex_ = 0;
    QString dialogFileName_;
    QPointer<QFileDialog> dialog_;
};
