#pragma once
// Helpers for the file chooser tests: a pane holding the chooser, the open
// dialog played from inside its modal loop, drops as a file manager makes them.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

#include "base/errors.h"
#include "dialogs/filenameedit.h"

// A window with a button before the chooser, as in the favorites pane.
struct Pane {
    QWidget window;
    QPushButton* before = new QPushButton("before", &window);
    TFilenameEdit* chooser = new TFilenameEdit(&window);
    Pane()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(chooser);
        window.resize(300, 80);
        window.show();
        window.activateWindow();
    }
};

// Clicks the chooser's button and plays `steps` on the open dialog from
// inside its modal loop. A dialog the steps leave open is rejected and the
// run fails.
inline bool ClickAndRun(TFilenameEdit* chooser, std::function<void(QFileDialog*)> steps)
{
    bool played = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QFileDialog* dialog = chooser->ActiveDialog();
        if (played || !dialog || !dialog->isVisible()) return;
        played = true;
        steps(dialog);
    });
    bool leftOpen = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (QFileDialog* dialog = chooser->ActiveDialog()) {
            leftOpen = true;
            dialog->reject();
        }
    });
    poll.start();
    watchdog.start(5000);
    QTest::mouseClick(chooser->Button(), Qt::LeftButton);
    return played && !leftOpen;
}

inline QLineEdit* NameBox(QFileDialog* dialog)
{
    return dialog->findChild<QLineEdit*>("fileNameEdit");
}

// Puts a name into the dialog's file name box and presses Enter.
inline void TypeNameAndOpen(QFileDialog* dialog, const QString& name)
{
    QLineEdit* box = NameBox(dialog);
    box->setFocus();
    box->setText(name);
    QTest::keyClick(box, Qt::Key_Return);
}

// The filter the dialog shows as chosen.
inline QString FilterShown(QFileDialog* dialog)
{
    return dialog->findChild<QComboBox*>("fileTypeCombo")->currentText();
}

// The names the dialog lists in its current folder, once it has read it.
inline QStringList Listed(QFileDialog* dialog)
{
    auto* view = dialog->findChild<QListView*>("listView");
    QStringList names;
    if (!view) return names;
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        names << model->index(r, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

inline QMimeData* Urls(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Drags `urls` onto the chooser and drops them there as a file manager
// would; returns the error message the drop raised, or "" when none.
inline QString Drop(TFilenameEdit* chooser, const QList<QUrl>& urls,
                    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction, bool* accepted = nullptr)
{
    std::unique_ptr<QMimeData> data(Urls(urls));
    if (accepted) *accepted = false;
    QDragEnterEvent enter(QPoint(10, 10), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chooser, &enter);
    if (!enter.isAccepted()) return QString();  // the drag is refused: no drop follows
    QDropEvent drop(QPointF(10, 10), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QString error;
    try {
        QApplication::sendEvent(chooser, &drop);
    } catch (const EAppError& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (accepted) *accepted = drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
    return error;
}

// The scratch folder of the chooser tests: INI files in every letter case, a
// text file, names with a blank and brackets, and two folders.
inline void FillChooserFolder(const QString& folder)
{
    for (const char* name : {"settings.ini", "Mixed.Ini", "UPPER.INI", "notes.txt", "with blank.ini", "a[1].ini"}) {
        QFile f(folder + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[S]\nk=v\n");
    }
    QVERIFY(QDir(folder).mkdir("sub dir"));
    QVERIFY(QDir(folder).mkdir("plain"));
}
