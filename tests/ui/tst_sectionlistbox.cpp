// The section list box driven as a person would: mouse presses and keys on
// the widget, results read from what it shows and the signals it raises.
#include "controls/sectionlistbox.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Reset to 0 by the test before each measurement, so paints from earlier layout do not count.
    int Count = 0;

protected:
    // Only counts Paint events and passes every event on to the base filter, so the viewport still
    // paints normally.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++Count;
        return QObject::eventFilter(watched, event);
    }
};

// A (expanded: a0, a1), B (contracted: b0, b1, b2), C (expanded: c0):
// rows 0 A, 1 a0, 2 a1, 3 B, 4 C, 5 c0.
void FillExample(TSectionListModel& model)
{
    // The Begin/End pair brackets the whole fill; updateCounterPaintsOnce expects the list to
    // repaint only when the outermost EndSectionUpdate runs.
    model.BeginSectionUpdate();
    model.Clear();
    model.SetSubItems(model.Add("A"), {"a0", "a1"});
    model.SetSubItems(model.Add("B"), {"b0", "b1", "b2"});
    model.SetSubItems(model.Add("C"), {"c0"});
    // SetState takes section indexes, not rows: 0 is A and 2 is C. B keeps the state Add gave it,
    // which the row layout above shows as contracted.
    model.SetState(0, lssExpanded);
    model.SetState(2, lssExpanded);
    model.EndSectionUpdate();
}

}  // namespace

// Every test starts from a fresh 300 by 200 list filled by FillExample, with no row selected and
// both signal spies at zero.
class TestSectionListBox : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TSectionListBox> list;
    // Records each Click signal; the tests read only how many there were.
    std::unique_ptr<QSignalSpy> clicks;
    // Records each SubItemClick with its arguments: at(0) is the section index and at(1) the sub
    // item position.
    std::unique_ptr<QSignalSpy> subClicks;

    QPoint RowPoint(int row) const
    {
        const QRect rect = list->RowRect(row);
        // Aims 40 pixels in from the row's left edge, at its vertical centre, so the press falls
        // inside the row and not on a border with a neighbour.
        return QPoint(rect.left() + 40, rect.center().y());
    }
    void Press(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // Mouse events go to the viewport, which is where RowRect coordinates are measured.
        QTest::mouseClick(list->viewport(), button, {}, RowPoint(row));
    }
    // Key presses go to the list itself, which init gives the focus.
    void Key(Qt::Key key) { QTest::keyClick(list.get(), key); }
    int Clicks() const { return static_cast<int>(clicks->count()); }
    // One sub item text line: SubItemHeight, or the font's height and a margin.
    int Line() const { return std::max(13, list->fontMetrics().height() + 2); }
    int SubClicks() const { return static_cast<int>(subClicks->count()); }

private slots:
    void init()
    {
        list = std::make_unique<TSectionListBox>();
        list->resize(300, 200);
        FillExample(list->Sections());
        list->show();
        // Rows have their real geometry only once the window is shown, so RowRect is not used
        // before this.
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        list->setFocus();
        // The spies are created after FillExample, so filling the model adds nothing to the
        // counts.
        clicks = std::make_unique<QSignalSpy>(list.get(), &TSectionListBox::Click);
        subClicks = std::make_unique<QSignalSpy>(list.get(), &TSectionListBox::SubItemClick);
    }

    void cleanup()
    {
        // The spies are destroyed first, while the list they are connected to still exists.
        clicks.reset();
        subClicks.reset();
        list.reset();
    }

    // Walks rows 0 to 5, adding up heights, and checks that each row starts where the previous one
    // ended, has the expected height, and maps back to itself through RowAt. The point 2 pixels
    // below the last row must hit no row. For example, with headers of 20 and lines of 17 this
    // gives y = 3·20 + 3·17 = 111, well inside the 200 pixel high widget.
    void rowsAreShownInOrder()
    {
        // Headers are SectionHeight high, one-line sub items SubItemHeight,
        // or more when the font needs it.
        QFont bold = list->font();
        bold.setBold(true);
        // Example: a bold font 16 pixels high gives max(18, 20) = 20.
        const int header = std::max(18, QFontMetrics(bold).height() + 4);
        const int line = Line();
        // Follows the FillExample layout: A, a0, a1, B, C, c0.
        const int expectedHeights[] = {header, line, line, header, header, line};
        int y = 0;
        for (int row = 0; row < 6; ++row) {
            const QRect rect = list->RowRect(row);
            QCOMPARE(rect.top(), y);
            QCOMPARE(rect.height(), expectedHeights[row]);
            QCOMPARE(list->RowAt(rect.center()), row);
            y += rect.height();
        }
        QCOMPARE(list->RowAt(QPoint(10, y + 2)), -1);
    }

    // A header press both selects the row and toggles the section, and raises Click but never
    // SubItemClick.
    void headerPressTogglesAndClicks()
    {
        Press(3);  // B
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        QCOMPARE(list->Sections().ItemIndex(), 3);
        QCOMPARE(Clicks(), 1);
        QCOMPARE(SubClicks(), 0);
        // Row 4 was header C before; now it is B's first sub item, so it has one line's height.
        QCOMPARE(list->RowRect(4).height(), Line());  // b0 now follows B
        Press(3);
        QCOMPARE(list->Sections().Section(1).State, lssContracted);
        QCOMPARE(Clicks(), 2);
        QCOMPARE(SubClicks(), 0);
        QCOMPARE(list->Sections().Section(0).State, lssExpanded);  // the others keep theirs
        QCOMPARE(list->Sections().Section(2).State, lssExpanded);
    }

    // Maps each visible sub item row to its section and its position inside that section, as
    // FillExample lays them out.
    void subItemPressGivesSectionAndPosition_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("sub");
        QTest::newRow("a0") << 1 << 0 << 0;
        QTest::newRow("a1") << 2 << 0 << 1;
        QTest::newRow("c0") << 5 << 2 << 0;
    }

    void subItemPressGivesSectionAndPosition()
    {
        QFETCH(int, row);
        QFETCH(int, section);
        QFETCH(int, sub);
        Press(row);
        QCOMPARE(SubClicks(), 1);
        QCOMPARE(subClicks->at(0).at(0).toInt(), section);
        QCOMPARE(subClicks->at(0).at(1).toInt(), sub);
        QCOMPARE(Clicks(), 1);
        QCOMPARE(list->Sections().ItemIndex(), row);
        // The selection does not change, yet both signals are raised once more.
        Press(row);  // the selected row again: both events again
        QCOMPARE(SubClicks(), 2);
        QCOMPARE(Clicks(), 2);
    }

    // A double click toggles a header only once and raises Click only once, the same as a single
    // press.
    void doubleClickCountsOnce()
    {
        QWindow* window = list->window()->windowHandle();
        // The events are sent to the top level QWindow, so viewport points are mapped to that
        // window's coordinates.
        const auto atRow = [&](int row) { return list->viewport()->mapTo(list->window(), RowPoint(row)); };
        QTest::mouseDClick(window, Qt::LeftButton, {}, atRow(0));  // header A
        // A started out expanded; one toggle leaves it contracted, while two would have left it
        // expanded.
        QCOMPARE(list->Sections().Section(0).State, lssContracted);
        QCOMPARE(Clicks(), 1);
        QCOMPARE(SubClicks(), 0);
        // A is contracted now: rows 0 A, 1 B, 2 C, 3 c0.
        QTest::mouseDClick(window, Qt::LeftButton, {}, atRow(3));
        QCOMPARE(SubClicks(), 1);
        QCOMPARE(Clicks(), 2);
    }

    // Right presses neither select, toggle nor signal: the selection stays at -1 and B stays
    // contracted.
    void rightButtonDoesNothing()
    {
        Press(1, Qt::RightButton);
        Press(3, Qt::RightButton);
        QCOMPARE(list->Sections().ItemIndex(), -1);
        QCOMPARE(list->Sections().Section(1).State, lssContracted);
        QCOMPARE(Clicks(), 0);
        QCOMPARE(SubClicks(), 0);
    }

    void pressBelowLastRowDoesNothing()
    {
        const QRect last = list->RowRect(5);
        // The point lies 20 pixels below the last row but still inside the 200 pixel viewport, so
        // it hits the widget and no row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, last.bottom() + 20));
        QCOMPARE(list->Sections().ItemIndex(), -1);
        QCOMPARE(Clicks(), 0);
        QCOMPARE(SubClicks(), 0);
    }

    // With no rows, a press and every navigation key, Space included, must leave the selection at
    // -1 and raise nothing.
    void emptyListRaisesNothing()
    {
        list->Sections().Clear();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
        for (Qt::Key key :
             {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Space})
            Key(key);
        QCOMPARE(list->Sections().ItemIndex(), -1);
        QCOMPARE(Clicks(), 0);
        QCOMPARE(SubClicks(), 0);
    }

    // Each step gives a key, the row that should then be selected, and the running Click count;
    // Click rises only when the selection actually moves.
    void keyboardMovesSelectAsAClickWould()
    {
        struct Step {
            Qt::Key key;
            int row;
            int clicks;
        };
        const Step steps[] = {
            {Qt::Key_Down, 0, 1},  // from no selection to the first row
            {Qt::Key_Down, 1, 2},   {Qt::Key_End, 5, 3},
            {Qt::Key_Down, 5, 3},  // already on the last row: no change, no event
            {Qt::Key_Up, 4, 4},     {Qt::Key_Home, 0, 5},
            {Qt::Key_Up, 0, 5},     {Qt::Key_PageDown, 5, 6},  // all rows fit: the last one
            {Qt::Key_PageUp, 0, 7},
        };
        // Traced through the table: a0 (row 1), c0 (row 5) and c0 again after PageDown count,
        // giving 3 in the end. Headers A and C and the steps that stay put add nothing.
        int subRows = 0;  // moves onto a sub item row: they raise its sub item click too
        int previous = -1;
        for (const Step& step : steps) {
            Key(step.key);
            QCOMPARE(list->Sections().ItemIndex(), step.row);
            QCOMPARE(Clicks(), step.clicks);
            int section = 0;
            int sub = 0;
            // RowItem fills section and sub for the row; a header gives a negative sub, so only
            // sub item rows count here.
            if (step.row != previous && list->Sections().RowItem(step.row, section, sub) && sub >= 0) ++subRows;
            previous = step.row;
            QCOMPARE(SubClicks(), subRows);
        }
        // This makes sure the table really lands on sub item rows, so the SubClicks check is not
        // passing with nothing tested.
        QVERIFY(subRows > 0);
        // The keys passed over header A many times, yet it is still expanded.
        QCOMPARE(list->Sections().Section(0).State, lssExpanded);  // moving toggles nothing
    }

    void spaceTogglesHeaderOrClicksSubItem()
    {
        // SetItemIndex selects without raising anything, which is why Clicks is still 0 at the
        // end.
        list->Sections().SetItemIndex(3);  // B
        Key(Qt::Key_Space);
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        QCOMPARE(SubClicks(), 0);
        // With B expanded, rows 3 B, 4 b0 and 5 b1 follow, so row 5 is section 1, sub item 1.
        list->Sections().SetItemIndex(5);  // b1
        Key(Qt::Key_Space);
        QCOMPARE(SubClicks(), 1);
        QCOMPARE(subClicks->at(0).at(0).toInt(), 1);
        QCOMPARE(subClicks->at(0).at(1).toInt(), 1);
        QCOMPARE(Clicks(), 0);
    }

    // Selection and expansion changed by code raise neither signal.
    void programSelectionRaisesNothing()
    {
        list->Sections().SetItemIndex(2);
        QCOMPARE(list->Sections().ItemIndex(), 2);
        list->Sections().ExpandAllSections();
        QCOMPARE(list->Sections().ItemIndex(), 2);
        list->Sections().ContractAllSections();
        // Contracting removes row a1, and the selection moves to row 0. Here that is A, the
        // section a1 belongs to.
        QCOMPARE(list->Sections().ItemIndex(), 0);
        // Only the three headers are left.
        QCOMPARE(list->Sections().RowCount(), 3);
        QCOMPARE(Clicks(), 0);
        QCOMPARE(SubClicks(), 0);
    }

    // These keys change neither the rows nor the selection, and raise no signal.
    void insertAndDeleteKeysDoNothing()
    {
        list->Sections().SetItemIndex(1);
        Key(Qt::Key_Insert);
        Key(Qt::Key_Delete);
        QCOMPARE(list->Sections().RowCount(), 6);
        QCOMPARE(list->Sections().Section(0).SubItems.size(), 2u);
        QCOMPARE(list->Sections().ItemIndex(), 1);
        QCOMPARE(Clicks() + SubClicks(), 0);
    }

    void disabledExpandAndOneExpanded()
    {
        // With expanding disabled a header press still selects and clicks, but does not toggle.
        list->SetExpandDisable(true);
        Press(3);
        QCOMPARE(list->Sections().Section(1).State, lssContracted);
        QCOMPARE(Clicks(), 1);  // still a click that selects
        list->SetExpandDisable(false);
        list->SetOneExpanded(true);
        // With OneExpanded, expanding B contracts every other section.
        Press(3);
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        QCOMPARE(list->Sections().Section(0).State, lssContracted);
        QCOMPARE(list->Sections().Section(2).State, lssContracted);
        // A is now contracted, so B moves from row 3 to row 1.
        QCOMPARE(list->Sections().ItemIndex(), 1);  // B, now the second row
    }

    // The long text replaces a1, and the row's height follows the widget's width. QTRY waits
    // because the layout may update after the resize.
    void wrappedRowsFollowTheWidth()
    {
        QString words;
        for (int i = 0; i < 12; ++i) words += QStringLiteral("wrapping word ");
        const std::string text = words.trimmed().toStdString();
        list->Sections().SetSubItems(0, {"a0", text});
        // The width of the whole text laid out on one line; each later width is chosen from it.
        const int full = list->fontMetrics().horizontalAdvance(words.trimmed());

        list->resize(full + 100, 200);
        QTRY_COMPARE(list->RowRect(2).height(), Line());
        QCOMPARE(list->RowRect(3).top(), list->RowRect(2).bottom() + 1);

        // For example, a full width of 1200 gives 440 pixels, which is enough for about three
        // lines.
        list->resize(full / 3 + 40, 200);  // about three lines' worth
        QTRY_VERIFY(list->RowRect(2).height() >= 3 * Line());
        const int lines = list->RowRect(2).height() / Line();
        // A wrapped row is a whole number of lines high, with no extra margin.
        QCOMPARE(list->RowRect(2).height(), lines * Line());
        QVERIFY(lines <= 5);
        QCOMPARE(list->RowRect(3).top(), list->RowRect(2).bottom() + 1);  // B moved down

        list->resize(full + 100, 200);
        QTRY_COMPARE(list->RowRect(2).height(), Line());
    }

    // Checks that nested updates hold back painting until the last EndSectionUpdate, which then
    // gives exactly one paint.
    void updateCounterPaintsOnce()
    {
        PaintCounter counter;
        list->viewport()->installEventFilter(&counter);
        // Lets paints still pending from init happen before the counter is reset.
        QTest::qWait(20);
        counter.Count = 0;

        TSectionListModel& model = list->Sections();
        model.BeginSectionUpdate();
        model.BeginSectionUpdate();
        for (int i = 0; i < 20; ++i) model.AddSubItem(model.Add("S" + std::to_string(i)), "line");
        // Events are processed while the updates are still open, so holding back the paint does
        // not rely on an idle event loop.
        QCoreApplication::processEvents();
        model.ExpandAllSections();
        model.EndSectionUpdate();
        QCoreApplication::processEvents();
        QCOMPARE(counter.Count, 0);
        model.EndSectionUpdate();
        // This is the outermost End: exactly one paint follows, and the wait below shows that no
        // second one comes.
        QTRY_COMPARE(counter.Count, 1);
        QTest::qWait(20);
        QCOMPARE(counter.Count, 1);

        counter.Count = 0;
        model.ExpandAllSections();  // all expanded already: still one repaint
        QTRY_COMPARE(counter.Count, 1);

        counter.Count = 0;
        list->SetNodeType(list->NodeType());  // unchanged: repaints at once
        // This is checked without waiting or processing events, so the paint happens inside the
        // call itself.
        QCOMPARE(counter.Count, 1);
        list->viewport()->removeEventFilter(&counter);
    }

    void keyboardKeepsSelectionInView()
    {
        TSectionListModel& model = list->Sections();
        model.BeginSectionUpdate();
        // 50 sections with two lines each, all expanded, add 150 rows, which is far more than 200
        // pixels can show.
        for (int i = 0; i < 50; ++i) model.SetSubItems(model.Add("S" + std::to_string(i)), {"x", "y"});
        model.ExpandAllSections();
        model.EndSectionUpdate();
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        // The scroll bar is 16 wide by default. After SetScrollWidth it is as wide as given and
        // sits right against the viewport's right edge.
        QCOMPARE(list->verticalScrollBar()->width(), 16);
        list->SetScrollWidth(20);
        QTRY_COMPARE(list->verticalScrollBar()->width(), 20);
        QCOMPARE(list->verticalScrollBar()->mapTo(list.get(), QPoint(0, 0)).x(),
                 list->viewport()->geometry().right() + 1);

        Key(Qt::Key_End);
        const int last = model.RowCount() - 1;
        QCOMPARE(model.ItemIndex(), last);
        QVERIFY(list->TopRow() > 0);
        // The row has a rect, and its bottom lies inside the viewport, so the selected row is
        // fully in view.
        QVERIFY(!list->RowRect(last).isEmpty());
        QVERIFY(list->RowRect(last).bottom() < list->viewport()->height());

        Key(Qt::Key_Home);
        QCOMPARE(list->TopRow(), 0);
        int previous = 0;
        for (int page = 0; page < 3; ++page) {
            Key(Qt::Key_PageDown);
            const int row = model.ItemIndex();
            QVERIFY(row > previous);
            QVERIFY(!list->RowRect(row).isEmpty());
            QVERIFY(list->RowRect(row).bottom() < list->viewport()->height());
            previous = row;
        }
        // The five keys (End, Home and three PageDowns) each moved the selection, and each move
        // raised one Click.
        QCOMPARE(Clicks(), 5);
    }
};

QTEST_MAIN(TestSectionListBox)
#include "tst_sectionlistbox.moc"
