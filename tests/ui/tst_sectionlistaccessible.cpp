// The section list box as assistive technology sees it: through
// QAccessible::queryAccessibleInterface, as a screen reader's bridge does.
#include "controls/sectionlistaccessible.h"
#include "controls/sectionlistbox.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// A (expanded: a0, a1), B (contracted: b0, b1), C (no sub items):
// rows 0 A, 1 a0, 2 a1, 3 B, 4 C.
void FillExample(TSectionListModel& model)
{
    // All changes are made while the guard object lives. Add returns the new section's index,
    // which SetSubItems takes.
    TSectionUpdateGuard update(model);
    model.Clear();
    model.SetSubItems(model.Add("A"), {"a0", "Name[zh_CN]=x"});
    model.SetSubItems(model.Add("B"), {"b0", "b1"});
    model.Add("C");
    // Only A is expanded; B keeps its sub items hidden and shows as a single row.
    model.SetState(0, lssExpanded);
}

// One recorded accessibility update: its kind, its source object and its child index, where -1
// stands for the object as a whole.
struct TSeenEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
};

// installUpdateHandler takes a plain function, which cannot capture, so the recorder reaches the
// test's event list through this pointer; while it is null, events are dropped.
std::vector<TSeenEvent>* seen = nullptr;

void RecordEvent(QAccessibleEvent* event)
{
    if (seen) seen->push_back({event->type(), event->object(), event->child()});
}

}  // namespace

class TestSectionListAccessible : public QObject {
    Q_OBJECT

private:
    // Recreated for each test by init and destroyed by cleanup, so every test starts from the
    // example rows.
    std::unique_ptr<TSectionListBox> list;
    std::vector<TSeenEvent> events;

    QAccessibleInterface* Tree() const { return QAccessible::queryAccessibleInterface(list.get()); }
    // Child indices are visible rows, so the same section gets another index as the headers above
    // it expand or collapse.
    QAccessibleInterface* Row(int row) const { return Tree()->child(row); }
    // Events reach the handler only while assistive technology is active (a
    // bridge on the session bus); without one nothing is sent, and true.
    bool Seen(QAccessible::Event type, int child) const
    {
        if (!QAccessible::isActive()) return true;
        // A matching event must come from the list itself and carry the exact child index.
        for (const TSeenEvent& e : events)
            if (e.type == type && e.object == list.get() && e.child == child) return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        // The pointer is set before the handler goes in, since the handler may be called as soon
        // as it is installed.
        seen = &events;
        QAccessible::installUpdateHandler(RecordEvent);
        QAccessible::setActive(true);
    }

    void cleanupTestCase()
    {
        QAccessible::installUpdateHandler(nullptr);
        seen = nullptr;
    }

    void init()
    {
        list = std::make_unique<TSectionListBox>();
        list->setAccessibleName(QStringLiteral("Favorites"));
        list->resize(300, 200);
        FillExample(list->Sections());
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        // The event list is cleared last, so events from building, showing and focusing the list
        // count in no test.
        list->setFocus();
        events.clear();
    }

    void cleanup() { list.reset(); }

    void theListIsATreeOfRows()
    {
        QAccessibleInterface* tree = Tree();
        QVERIFY(tree);
        QCOMPARE(tree->role(), QAccessible::Tree);
        QCOMPARE(tree->text(QAccessible::Name), QStringLiteral("Favorites"));
        QCOMPARE(tree->childCount(), 5);
        // A sub item's name is its whole text, key and value alike.
        const QString names[] = {"A", "a0", "Name[zh_CN]=x", "B", "C"};
        for (int row = 0; row < 5; ++row) {
            QAccessibleInterface* item = tree->child(row);
            QVERIFY(item && item->isValid());
            QCOMPARE(item->role(), QAccessible::TreeItem);
            QCOMPARE(item->text(QAccessible::Name), names[row]);
            QCOMPARE(item->parent(), tree);
            QCOMPARE(tree->indexOfChild(item), row);
            QCOMPARE(tree->child(row), item);  // the same interface each time
        }
        // Past the last row there is no child.
        QVERIFY(!tree->child(5));
    }

    void rowsTellTheirPlaceOnScreen()
    {
        QAccessibleInterface* a0 = Row(1);
        const QRect rect = a0->rect();
        // A row's rect is in global screen coordinates, the row's rectangle in the viewport mapped
        // to the screen; childAt takes such global coordinates back to the row.
        QCOMPARE(rect, QRect(list->viewport()->mapToGlobal(list->RowRect(1).topLeft()), list->RowRect(1).size()));
        QCOMPARE(Tree()->childAt(rect.center().x(), rect.center().y()), a0);
    }

    void headersTellWhetherTheyAreExpanded()
    {
        const QAccessible::State a = Row(0)->state();
        QVERIFY(a.expandable);
        QVERIFY(a.expanded);
        QVERIFY(!a.collapsed);
        const QAccessible::State b = Row(3)->state();
        QVERIFY(b.expandable);
        QVERIFY(b.collapsed);
        QVERIFY(!b.expanded);
        // Without sub items there is nothing to expand; sub items neither.
        QVERIFY(!Row(4)->state().expandable);
        QVERIFY(!Row(1)->state().expandable);
    }

    void theSelectedRowIsSelectedAndFocused()
    {
        for (int row = 0; row < 5; ++row) {
            QVERIFY(Row(row)->state().selectable);
            QVERIFY(!Row(row)->state().selected);
        }
        list->Sections().SetItemIndex(2);
        QVERIFY(Row(2)->state().selected);
        // Compared with hasFocus, because the row counts as focused only while the list holds the
        // keyboard focus, as the clearFocus check below shows.
        QCOMPARE(Row(2)->state().focused, list->hasFocus());
        QVERIFY(!Row(1)->state().selected);
        // Selecting row 2 announces both a selection and a focus change for that child.
        QVERIFY(Seen(QAccessible::Selection, 2));
        QVERIFY(Seen(QAccessible::Focus, 2));

        list->clearFocus();
        QVERIFY(Row(2)->state().selected);
        QVERIFY(!Row(2)->state().focused);
    }

    void pressSelectsAsAClickDoes()
    {
        QSignalSpy clicks(list.get(), &TSectionListBox::Click);
        QSignalSpy subClicks(list.get(), &TSectionListBox::SubItemClick);
        QAccessibleActionInterface* a0 = Row(1)->actionInterface();
        QVERIFY(a0);
        QCOMPARE(a0->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // Pressing a sub item selects it and fires Click and SubItemClick, the latter with section
        // 0 and sub item 0.
        a0->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(list->Sections().ItemIndex(), 1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(subClicks.count(), 1);
        QCOMPARE(subClicks.at(0).at(0).toInt(), 0);
        QCOMPARE(subClicks.at(0).at(1).toInt(), 0);
        QVERIFY(Row(1)->state().selected);

        // On a header, as a click: selects and toggles.
        Row(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(list->Sections().ItemIndex(), 3);
        // Section 1 is B at row 3, and the press toggled it from contracted to expanded.
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        QCOMPARE(clicks.count(), 2);
    }

    void headersExpandAndCollapse()
    {
        QAccessibleActionInterface* b = Row(3)->actionInterface();
        // A contracted header offers toggle and expand but not collapse.
        QVERIFY(b->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        QVERIFY(b->actionNames().contains(TSectionRowAccessible::ExpandAction()));
        QVERIFY(!b->actionNames().contains(TSectionRowAccessible::CollapseAction()));

        events.clear();
        b->doAction(TSectionRowAccessible::ExpandAction());
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        // B's two sub items take the row count from 5 to 7, and the tree announces a reorder of
        // the whole, child -1, rather than row insertions.
        QCOMPARE(Tree()->childCount(), 7);
        QVERIFY(Seen(QAccessible::ObjectReorder, -1));
        QVERIFY(Row(3)->state().expanded);
        QCOMPARE(Row(4)->text(QAccessible::Name), QStringLiteral("b0"));
        QCOMPARE(Row(6)->text(QAccessible::Name), QStringLiteral("C"));
        QCOMPARE(list->Sections().ItemIndex(), -1);  // expanding selects nothing

        // Expand on an expanded header does nothing; collapse and toggle do.
        Row(3)->actionInterface()->doAction(TSectionRowAccessible::ExpandAction());
        QCOMPARE(list->Sections().Section(1).State, lssExpanded);
        Row(3)->actionInterface()->doAction(TSectionRowAccessible::CollapseAction());
        QCOMPARE(list->Sections().Section(1).State, lssContracted);
        QCOMPARE(Tree()->childCount(), 5);
        Row(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(list->Sections().Section(0).State, lssContracted);
        // With A collapsed as well, only the three headers remain, so C moves up to row 2.
        QCOMPARE(Tree()->childCount(), 3);
        QCOMPARE(Row(2)->text(QAccessible::Name), QStringLiteral("C"));

        // The user's limits hold.
        list->SetExpandDisable(true);
        Row(0)->actionInterface()->doAction(TSectionRowAccessible::ExpandAction());
        // With expanding disabled, the expand action leaves A contracted.
        QCOMPARE(list->Sections().Section(0).State, lssContracted);
    }

    void changedRowsAreToldAndRenamed()
    {
        QAccessibleInterface* old = Row(1);
        QVERIFY(old);
        events.clear();
        // Renaming a sub item is also reported as a reorder of the whole tree, and the row's name
        // follows.
        list->Sections().SetSubItem(0, 0, "renamed");
        QVERIFY(Seen(QAccessible::ObjectReorder, -1));
        QCOMPARE(Row(1)->text(QAccessible::Name), QStringLiteral("renamed"));

        list->Sections().Clear();
        // A cleared list has no rows, and child 0 is null.
        QCOMPARE(Tree()->childCount(), 0);
        QVERIFY(!Row(0));
    }

    void rowsOutlastNoList()
    {
        QAccessibleInterface* tree = Tree();
        QAccessibleInterface* row = Row(1);
        QVERIFY(tree && row);
        // The old tree and row pointers are not used after this point; they went away with the
        // list.
        list.reset();
        // The interfaces are gone with the list; a new list starts afresh.
        list = std::make_unique<TSectionListBox>();
        // The new list is neither shown nor named, yet its interface already reports the rows.
        FillExample(list->Sections());
        QCOMPARE(Tree()->childCount(), 5);
        QCOMPARE(Row(0)->text(QAccessible::Name), QStringLiteral("A"));
    }
};

QTEST_MAIN(TestSectionListAccessible)
#include "tst_sectionlistaccessible.moc"
