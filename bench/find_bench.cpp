// quorvel-bench find FILE TEXT: how long the INI pane's find takes on a big
// file. The pane is filled as the window fills it (FillIniPane), then TEXT is
// typed into the find bar one character at a time, then F3 and Shift+F3 are
// pressed many times; every step selects its match as a click would, scrolls
// to it and paints. The options are then switched one by one, each a search
// of its own.
#include "bench/bench.h"
#include "controls/core/sectionlist.h"
#include "controls/findbar.h"
#include "controls/sectionlistbox.h"
#include "inipane/panecontent.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The number of F3 or Shift+F3 presses per Steps call; it is also the divisor of their mean.
constexpr int kSteps = 200;
// The longest any single step or event slice may hold the window. Verdict compares with <=, so
// exactly 50.0 ms still counts as "ok".
constexpr double kTargetMs = 50.0;

double Ms(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

const char* Verdict(double ms)
{
    return ms <= kTargetMs ? "ok" : "SLOW";
}

// Times the step together with a synchronous repaint of the viewport, so each figure includes
// painting the result and not only the search.
double Timed(TSectionListBox* list, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    list->viewport()->repaint();
    return Ms(timer);
}

// Calls the member pointer `move` kSteps times, prints mean and max, and raises `worst` to this
// run's max.
void Steps(const char* what, TSectionListBox* list, TFindBar& bar, void (TFindBar::*move)(), double& worst)
{
    double total = 0;
    double most = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double ms = Timed(list, [&] { (bar.*move)(); });
        total += ms;
        most = std::max(most, ms);
    }
    worst = std::max(worst, most);
    std::printf("  %-38s mean %7.3f ms, max %7.3f ms  (%s; now at %s)\n", what, total / kSteps, most, Verdict(most),
                qPrintable(bar.Note()));
}

// Maps the model's current item to a section and sub index. sub < 0 is the section's own row,
// shown as "[caption]", and "nothing" means RowItem found no row.
QString SelectedText(const TSectionListModel& model)
{
    int section = -1;
    int sub = -1;
    if (!model.RowItem(model.ItemIndex(), section, sub)) return QStringLiteral("nothing");
    const TListSection& entry = model.Section(section);
    return QString::fromStdString(sub < 0 ? "[" + entry.Caption + "]" : entry.SubItems[static_cast<std::size_t>(sub)]);
}

}  // namespace

int BenchFind(int argc, char** argv, const char* file, const char* text)
{
    QApplication app(argc, argv);
    auto* list = new TSectionListBox;
    list->resize(800, 600);
    list->SetSubItemHeight(13);
    list->SetSubItemIndent(14);
    list->SetSectionHeight(18);
    list->show();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // The fill is timed with its paint for comparison. The error is checked only afterwards, so a
    // failed fill still returns 1.
    const TIniPaneFile shown = FillIniPane(list->Sections(), file);
    list->SetTextEncoding(shown.Encoding);
    list->viewport()->repaint();
    const double fill = Ms(timer);
    if (!shown.Error.empty()) {
        std::fprintf(stderr, "%s\n", shown.Error.c_str());
        return 1;
    }
    int lines = 0;
    for (int s = 0; s < list->Sections().Count(); ++s)
        lines += static_cast<int>(list->Sections().Section(s).SubItems.size());
    std::printf("find \"%s\" in %s: %d sections, %d ident lines\n", text, file, list->Sections().Count(), lines);
    std::printf("  fill of the pane (for comparison)       %8.2f ms\n", fill);

    TFindBar bar(list, TFindLayout::IniLines);
    bar.OnSelect = [list](int section, int sub) { list->ScrollToRow(SelectEntry(list->Sections(), section, sub)); };
    bar.Open();
    QApplication::processEvents();

    // A typed character answers at once (the window is free again) and the
    // count follows in slices between events: both times are shown.
    double worst = 0;
    const QString typed = QString::fromUtf8(text);
    // Spins the event loop while the note starts with "searching", timing each processEvents call
    // as one slice. It returns the total and the longest slice, and raises `worst`. If the count
    // is already done, both are about zero.
    const auto counted = [&] {
        QElapsedTimer timer;
        timer.start();
        double longest = 0;
        while (bar.Note().startsWith(QStringLiteral("searching"))) {
            QElapsedTimer slice;
            slice.start();
            QApplication::processEvents();
            longest = std::max(longest, Ms(slice));
        }
        worst = std::max(worst, longest);
        return std::make_pair(Ms(timer), longest);
    };
    // Each pass sets one more character, so "abc" is searched as "a", "ab", then "abc". The
    // padding is 16 minus the prefix length, clamped at 0.
    for (int i = 1; i <= typed.size(); ++i) {
        const double ms = Timed(list, [&] { bar.Field()->setText(typed.left(i)); });
        worst = std::max(worst, ms);
        const auto [count, slice] = counted();
        const QString selected = SelectedText(list->Sections());
        std::printf("  %s \"%s\"%*s %8.2f ms  (%s), counted after %.2f ms more in slices of at most "
                    "%.2f ms: %s, at %s\n",
                    i == 1 ? "first search, types" : "then types        ", qPrintable(typed.left(i)),
                    std::max(0, 16 - static_cast<int>(typed.left(i).size())), "", ms, Verdict(ms), count, slice,
                    qPrintable(bar.Note()), qPrintable(selected));
    }
    Steps("next (F3) x200", list, bar, &TFindBar::FindNext, worst);
    Steps("previous (Shift+F3) x200", list, bar, &TFindBar::FindPrevious, worst);

    const auto option = [&](const char* what, const std::function<void()>& change) {
        const double ms = Timed(list, change);
        worst = std::max(worst, ms);
        const auto [count, slice] = counted();
        std::printf("  %-38s %8.2f ms  (%s), counted after %.2f ms more (slices <= %.2f ms): %s\n", what, ms,
                    Verdict(ms), count, slice, qPrintable(bar.Note()));
    };
    // The changes pile up: whole words is searched with match case still on, and the scopes are
    // tried with both on. Then everything is undone in reverse, so the last F3 run uses the first
    // options.
    option("match case on (first case-exact search)", [&] { bar.MatchCase()->setChecked(true); });
    option("whole words on", [&] { bar.WholeWords()->setChecked(true); });
    option("names only", [&] { bar.Scope()->setCurrentIndex(1); });
    option("values only", [&] { bar.Scope()->setCurrentIndex(2); });
    option("names and values", [&] { bar.Scope()->setCurrentIndex(0); });
    option("whole words off", [&] { bar.WholeWords()->setChecked(false); });
    option("match case off", [&] { bar.MatchCase()->setChecked(false); });
    Steps("next (F3) x200 again", list, bar, &TFindBar::FindNext, worst);
    // `worst` covers typed steps, count slices, F3 steps and option changes alike.
    std::printf("longest time the window was held (a step or a slice): %.2f ms (target %.0f: %s)\n", worst, kTargetMs,
                Verdict(worst));
    std::printf("peak memory: %ld KiB\n", PeakMemoryKiB());
    delete list;
    return 0;
}
