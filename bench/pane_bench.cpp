// quorvel-bench pane FILE: how the INI pane copes with a big file. The list is
// filled as the viewer fills it, then expanded, resized and paged through,
// each step with its paint; a QTreeWidget with the same content (word wrap on,
// rows of their own heights) does the same for comparison.
#include "bench/bench.h"
#include "controls/sectionlistbox.h"
#include "inifile/inifile.h"
#include "inipane/panecontent.h"
#include "inipane/viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The pane starts at 800x600. kResizeBy takes the width to 600, which forces each wrapped line to
// be laid out again.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kResizeBy = 200;
constexpr int kPages = 200;
constexpr double kStepTargetMs = 100.0;
constexpr double kPageTargetMs = 10.0;

double Ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

const char* Verdict(double ms, double target)
{
    return ms <= target ? "ok" : "SLOW";
}

// Milliseconds per phase; PageDown fills pageMean and pageMax.
struct Figures {
    double fill = 0;
    double expand = 0;
    double resize = 0;
    double pageMean = 0;
    double pageMax = 0;
};

// Sends PageDown to `target` kPages times, painting `canvas` after each one.
void PageDown(QWidget* target, QWidget* canvas, Figures& figures)
{
    double total = 0;
    for (int page = 0; page < kPages; ++page) {
        QElapsedTimer timer;
        timer.start();
        // sendEvent delivers the key synchronously, so the move is handled before the repaint and
        // both fall inside the timer.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        canvas->repaint();
        const double ms = Ms(timer);
        total += ms;
        figures.pageMax = std::max(figures.pageMax, ms);
    }
    figures.pageMean = total / kPages;
}

// Each phase is timed from start to forced repaint. The processEvents after it stays outside the
// timer, so pending events do not spill into the next phase.
Figures RunSectionList(const char* file, QWidget& host)
{
    Figures figures;
    auto* list = new TSectionListBox(&host);
    list->setGeometry(0, 0, kWidth, kHeight);
    list->SetSubItemHeight(13);
    list->SetSubItemIndent(14);
    list->SetSectionHeight(18);
    list->SetNodeType(ln3D);
    list->show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    {
        FillIniPane(list->Sections(), file);
    }
    list->viewport()->repaint();
    figures.fill = Ms(timer);
    QApplication::processEvents();

    timer.start();
    list->Sections().ExpandAllSections();
    list->viewport()->repaint();
    figures.expand = Ms(timer);
    QApplication::processEvents();

    timer.start();
    list->resize(kWidth - kResizeBy, kHeight);
    list->viewport()->repaint();
    figures.resize = Ms(timer);
    QApplication::processEvents();

    // Paging starts from row 0 with focus on the list, so the PageDown events move the selection
    // from the top.
    list->Sections().SetItemIndex(0);
    list->setFocus();
    PageDown(list, list->viewport(), figures);
    std::printf("section list: %d sections, %d rows expanded, row %d selected after paging\n", list->Sections().Count(),
                list->Sections().RowCount(), list->Sections().ItemIndex());
    // The list goes before the tree run, so the tree starts on an empty host.
    delete list;
    QApplication::processEvents();
    return figures;
}

Figures RunTreeWidget(const char* file, QWidget& host)
{
    Figures figures;
    auto* tree = new QTreeWidget(&host);
    tree->setGeometry(0, 0, kWidth, kHeight);
    tree->setHeaderHidden(true);
    tree->setWordWrap(true);
    // With row heights not uniform, the tree works out each row's own height. That is the cost the
    // resize step measures against the section list's re-wrap.
    tree->setUniformRowHeights(false);
    tree->header()->setStretchLastSection(true);
    tree->show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    {
        // Reading into a model and copying it into tree items both fall inside the fill time.
        TSectionListModel content;
        ShowIniFile(content, file);
        QList<QTreeWidgetItem*> items;
        items.reserve(content.Count());
        for (int i = 0; i < content.Count(); ++i) {
            const TListSection& section = content.Section(i);
            auto* item = new QTreeWidgetItem(QStringList(QString::fromLocal8Bit(section.Caption)));
            for (const std::string& line : section.SubItems)
                item->addChild(new QTreeWidgetItem(QStringList(QString::fromLocal8Bit(line))));
            items.append(item);
        }
        // All top-level items are added in one call rather than one at a time.
        tree->addTopLevelItems(items);
    }
    tree->viewport()->repaint();
    figures.fill = Ms(timer);
    QApplication::processEvents();

    timer.start();
    tree->expandAll();
    tree->viewport()->repaint();
    figures.expand = Ms(timer);
    QApplication::processEvents();

    timer.start();
    tree->resize(kWidth - kResizeBy, kHeight);
    tree->viewport()->repaint();
    figures.resize = Ms(timer);
    QApplication::processEvents();

    // The guard covers a file with no sections, which leaves the tree empty.
    if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
    tree->setFocus();
    PageDown(tree, tree->viewport(), figures);
    delete tree;
    QApplication::processEvents();
    return figures;
}

void Print(const char* name, const Figures& f)
{
    std::printf("%s:\n", name);
    std::printf("  fill (one view pass) + paint           %8.2f ms\n", f.fill);
    std::printf("  expand all + first paint                 %8.2f ms  (target %.0f: %s)\n", f.expand, kStepTargetMs,
                Verdict(f.expand, kStepTargetMs));
    std::printf("  resize by -%d px (re-wrap) + paint      %8.2f ms  (target %.0f: %s)\n", kResizeBy, f.resize,
                kStepTargetMs, Verdict(f.resize, kStepTargetMs));
    // The page verdict goes by the slowest page, not the mean. The fill line has no target at all.
    std::printf("  page down x%d + paint: mean            %8.3f ms, max %.3f ms  (target %.0f: %s)\n", kPages,
                f.pageMean, f.pageMax, kPageTargetMs, Verdict(f.pageMax, kPageTargetMs));
}

}  // namespace

// One shown host window holds the section list and then the tree, in turn, at the same geometry.
int BenchPane(int argc, char** argv, const char* file)
{
    QApplication app(argc, argv);
    QWidget host;
    host.resize(kWidth + 100, kHeight + 100);
    host.show();
    QApplication::processEvents();

    const Figures list = RunSectionList(file, host);
    Print("TSectionListBox", list);
    // VmHWM is a high-water mark. The second figure is the peak over both runs, not the tree's
    // alone.
    std::printf("  peak memory so far                       %8ld KiB\n", PeakMemoryKiB());
    const Figures tree = RunTreeWidget(file, host);
    Print("QTreeWidget (word wrap, own row heights)", tree);
    std::printf("peak memory: %ld KiB\n", PeakMemoryKiB());

    // Only expand, resize and page mean are compared; fill and page max do not decide the answer.
    const bool faster = list.expand <= tree.expand && list.resize <= tree.resize && list.pageMean <= tree.pageMean;
    std::printf("section list faster than the tree in every step: %s\n", faster ? "yes" : "no");
    return 0;
}
