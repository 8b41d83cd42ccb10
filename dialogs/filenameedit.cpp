#include "dialogs/filenameedit.h"

#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "base/errors.h"
#include "base/qtext.h"
#include "dialogs/core/filenamerules.h"

namespace {

constexpr int ButtonWidth = 21;
constexpr int TextGap = 2;

// The field: read-only, no auto select, the button kept at its right end.
class FilenameField : public QLineEdit {
public:
    explicit FilenameField(QWidget* parent)
        : QLineEdit(parent)
    {
    }

    QToolButton* button = nullptr;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        // Entering the field selects nothing.
        const Qt::FocusReason reason = event->reason();
        const bool keyboard =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        QFocusEvent plain(QEvent::FocusIn, keyboard ? Qt::OtherFocusReason : reason);
        QLineEdit::focusInEvent(&plain);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        if (!button) return;
        const int frame = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
        button->setGeometry(width() - frame - ButtonWidth, frame, ButtonWidth, height() - 2 * frame);
    }
};

// An open folder, 14 x 12: drawn, never looked up in the icon theme (a
// look-up probes the file system at length at every start).
QIcon FolderGlyph()
{
    QPixmap pixmap(14, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor rim(0x80, 0x60, 0x00);
    p.setPen(rim);
    p.setBrush(QColor(0xE0, 0xB0, 0x30));
    p.drawPolygon(QPolygon(
        {QPoint(0, 1), QPoint(4, 1), QPoint(5, 2), QPoint(11, 2), QPoint(11, 4), QPoint(11, 11), QPoint(0, 11)}));
    p.setBrush(QColor(0xFF, 0xE0, 0x70));
    p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(13, 5), QPoint(11, 11), QPoint(0, 11)}));
    return QIcon(pixmap);
}

// The local files of a drag, in order; anything else is left out.
QStringList LocalPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    const auto urls = data->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths << url.toLocalFile();
    }
    return paths;
}

// Takes a file as a copy or a link, never as a move: a file manager deletes
// what it moved.
bool ChooseDropAction(QDropEvent* event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    return true;
}

}  // namespace

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : QWidget(parent)
{
    auto* field = new FilenameField(this);
    edit_ = field;
    edit_->setObjectName(QStringLiteral("FilenameField"));
    edit_->setReadOnly(true);
    edit_->setAcceptDrops(false);
    edit_->setTextMargins(0, 0, ButtonWidth + TextGap, 0);
    ApplyFieldColors();

    button_ = new QToolButton(edit_);
    button_->setObjectName(QStringLiteral("FilenameButton"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::ArrowCursor);
    button_->setIcon(FolderGlyph());
    button_->setIconSize(QSize(14, 12));
    button_->setAcceptDrops(false);
    field->button = button_;
    connect(button_, &QToolButton::clicked, this, &TFilenameEdit::ButtonClick);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    setFocusProxy(edit_);
    setFocusPolicy(edit_->focusPolicy());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAcceptDrops(true);
}

void TFilenameEdit::ApplyFieldColors()
{
    // Silver with the palette's text while the palette is light; with a dark
    // palette the field keeps the palette's own colours.
    QPalette pal = palette();
    if (pal.color(QPalette::Window).lightness() > 128) {
        pal.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        pal.setColor(QPalette::Active, QPalette::Text, Qt::black);
        pal.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
    }
    edit_->setPalette(pal);
}

void TFilenameEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) ApplyFieldColors();
}

TFilenameEdit::~TFilenameEdit()
{
    delete dialog_;
}

QSize TFilenameEdit::sizeHint() const
{
    return QSize(234, 21);
}

QStringList TFilenameEdit::NameFilters()
{
    // A pattern per letter, so that settings.ini, SETTINGS.INI and Setup.Ini
    // all show, whatever the dialog's case rules.
    return {QStringLiteral("INI Files (*.[Ii][Nn][Ii])"), QStringLiteral("All Files (*)")};
}

QString TFilenameEdit::FileName() const
{
    return FromBytes(filenamerules::FileNameFromText(ToBytes(Text())));
}

QString TFilenameEdit::Text() const
{
    return edit_->text();
}

void TFilenameEdit::SetText(const QString& text)
{
    edit_->setText(text);
    edit_->setToolTip(text);
}

void TFilenameEdit::SetInitialDir(const QString& dir)
{
    initialDir_ = FromBytes(filenamerules::NormalizeInitialDir(ToBytes(dir)));
}

void TFilenameEdit::DropPaths(const QStringList& paths)
{
    if (paths.isEmpty() || paths.first().isEmpty()) return;
    const std::string path = ToBytes(paths.first());
    const std::string refusal = filenamerules::DropRefusal(path);
    if (!refusal.empty()) throw EAppError(refusal);
    SetText(FromBytes(filenamerules::QuotedPath(path)));
}

void TFilenameEdit::ButtonClick()
{
    using namespace filenamerules;
    QString name = FileName();
    bool action = true;
    if (OnBeforeDialog) OnBeforeDialog(name, action);
    if (!action) return;

    // A usable name in the field: the dialog starts in its folder, with it.
    const std::string n = ToBytes(name);
    if (IsValidFileName(n)) {
        const QString folder = FromBytes(FolderOf(n));
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) SetInitialDir(folder);
        const std::string part = NameOf(n);
        dialogFileName_ = part.empty() || !IsValidFileName(part) ? QString() : name;
    }

    const QStringList filters = NameFilters();
    QPointer<QFileDialog> dialog = new QFileDialog(this, DialogTitle());
    dialog_ = dialog;
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.value(filterIndex_, filters.first()));
    dialog->setDefaultSuffix(DefaultExt());
    dialog->setDirectory(QDir(initialDir_.isEmpty() ? QStringLiteral(".") : initialDir_).absolutePath());
    if (!dialogFileName_.isEmpty()) {
        // The file name's own folder when it still exists, else just the name
        // in the initial folder.
        // The file name's own folder when it still exists. When it is gone
        // the dialog opens in its nearest existing parent and keeps the whole
        // path as the name, so that Open never takes a file of the same name
        // from another folder.
        QString folder = QFileInfo(dialogFileName_).absolutePath();
        if (QFileInfo(folder).isDir()) {
            dialog->selectFile(dialogFileName_);
        } else {
            while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).absolutePath())
                folder = QFileInfo(folder).absolutePath();
            dialog->setDirectory(folder);
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                field->setText(QFileInfo(dialogFileName_).absoluteFilePath());
        }
    }

    // Folders that cannot be read (an unmounted drive, no permission) simply
    // list empty in the dialog: no system error box to keep away here.
    const bool confirmed = dialog->exec() == QDialog::Accepted;
    if (!dialog)  // the chooser went away while the dialog ran
        return;
    // The focus comes back to the field, confirmed or not.
    if (!edit_->isActiveWindow()) edit_->activateWindow();
    edit_->setFocus(Qt::OtherFocusReason);
    if (confirmed && !dialog->selectedFiles().isEmpty()) {
        const QString chosen = dialog->selectedFiles().first();
        SetText(FromBytes(QuotedPath(ToBytes(chosen))));
        SetInitialDir(FromBytes(FolderOf(ToBytes(chosen))));
        dialogFileName_ = chosen;
        // With the patterns hidden the dialog names the filter without them.
        const QString selected = dialog->selectedNameFilter();
        for (int i = 0; i < filters.size(); ++i) {
            if (filters.at(i) == selected || filters.at(i).startsWith(selected + QStringLiteral(" (")))
                filterIndex_ = i;
        }
    }
    delete dialog;
}

void TFilenameEdit::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(!LocalPaths(event->mimeData()).isEmpty() && ChooseDropAction(event));
}

void TFilenameEdit::dragMoveEvent(QDragMoveEvent* event)
{
    event->setAccepted(!LocalPaths(event->mimeData()).isEmpty() && ChooseDropAction(event));
}

void TFilenameEdit::dropEvent(QDropEvent* event)
{
    const QStringList paths = LocalPaths(event->mimeData());
    event->ignore();
    if (paths.isEmpty() || !ChooseDropAction(event)) return;
    DropPaths(paths);  // a refused name raises; the application shows the error
    event->accept();
}
