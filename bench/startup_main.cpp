// quorvel-bench startup | startup-plain: a whole start of the main window, as
// a process. "window" builds Quorvel's main window offscreen, on an empty
// favorites list, and paints it once; "plain" does the same for a plain
// QMainWindow with two QTreeWidgets, a tool bar and a status bar, the
// yardstick. Time whole processes (hyperfine -N).
#include "app/application.h"
#include "app/ini_u.h"
#include "dialogs/newsection_u.h"

#include <QDir>
#include <QMainWindow>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>

namespace {

int PaintOnce(QWidget& window)
{
    window.resize(812, 476);
    window.show();
    const QPixmap shot = window.grab();
    return shot.isNull() ? 1 : 0;
}

int Window()
{
    // A favorites file that is not there: an empty list, nothing written.
    const std::string favorites =
        (QDir::tempPath() + QStringLiteral("/quorvel-bench-startup-none/f.INI")).toStdString();
    TfmMain window(favorites);
    TfmNewSection newSection;
    fmNewSection = &newSection;
    const int result = PaintOnce(window);
    fmNewSection = nullptr;
    return result;
}

int Plain()
{
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("Tools"));
    for (const char* name : {"Clear", "Expand", "Contract", "3D Node", "Flat Node", "Insert Section", "Remove Section",
                             "Insert Ident", "Delete Ident", "Change Ident Value"})
        bar->addAction(QString::fromLatin1(name));
    auto* splitter = new QSplitter(&window);
    for (int pane = 0; pane < 2; ++pane) {
        auto* tree = new QTreeWidget(splitter);
        tree->setHeaderHidden(true);
        splitter->addWidget(tree);
    }
    window.setCentralWidget(splitter);
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    return PaintOnce(window);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "startup") != 0 && std::strcmp(argv[1], "startup-plain") != 0)) {
        std::fputs("usage: quorvel-bench-startup startup|startup-plain\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    return std::strcmp(argv[1], "startup") == 0 ? Window() : Plain();
}
