/*
 * Exposes a TSectionListBox to Qt accessibility. A factory, installed once, makes a
 * TSectionListAccessible for each list box, and that interface keeps a back pointer in the list.
 * Row interfaces are made lazily in child, registered with QAccessible and cached by row index.
 * The cache is dropped whenever the list reports changed rows, so clients then get new row
 * interfaces. Rows hold a QPointer to the list, so a row interface that outlives the list answers
 * as invalid and empty. The list box methods at the end send reorder, selection and focus events
 * and supply the row texts.
 */
#include "controls/sectionlistaccessible.h"

#include "base/qtext.h"
#include "controls/sectionlistbox.h"

#include <QScrollBar>
#include <QWidget>
#include <QWindow>

namespace {

QAccessibleInterface* SectionListFactory(const QString& className, QObject* object)
{
    // Only an exact TSectionListBox class name gets this interface; any other class gets nullptr,
    // so Qt's other factories can answer.
    if (className == QLatin1String("TSectionListBox") && object && object->isWidgetType())
        return new TSectionListAccessible(static_cast<TSectionListBox*>(object));
    return nullptr;
}

}  // namespace

void InstallSectionListAccessibility()
{
    // A function-local static is initialised once, so the factory is installed on the first call
    // only.
    static const bool installed = [] {
        QAccessible::installFactory(SectionListFactory);
        return true;
    }();
    (void)installed;
}

// ---------------------------------------------------------------------------
// The list

TSectionListAccessible::TSectionListAccessible(TSectionListBox* list)
    : QAccessibleWidget(list, QAccessible::Tree)
{
    // The back pointer lets the list call RowsChanged and ListGone on this interface.
    list->accessible_ = this;
    list_ = list;
}

void TSectionListAccessible::ListGone()
{
    // Called from the list's destructor; from then on childCount is 0 and child returns nullptr.
    list_ = nullptr;
}

TSectionListAccessible::~TSectionListAccessible()
{
    // The cache deletes the list's interface when the list goes, or at the
    // end of the application.
    if (list_ && list_->accessible_ == this) list_->accessible_ = nullptr;
    // The rows are unregistered here so none of them stays in Qt's cache past this interface.
    DropRows();
}

void TSectionListAccessible::DropRows()
{
    // deleteAccessibleInterface removes each row from Qt's cache and deletes it.
    for (const QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
    rows_.clear();
}

void TSectionListAccessible::RowsChanged()
{
    DropRows();
}

int TSectionListAccessible::childCount() const
{
    return list_ ? list_->Sections().RowCount() : 0;
}

QAccessibleInterface* TSectionListAccessible::child(int index) const
{
    // Bounded by the current row count, which is 0 once the list is gone.
    if (index < 0 || index >= childCount()) return nullptr;
    const auto found = rows_.constFind(index);
    // The same row returns the same interface until the next RowsChanged.
    if (found != rows_.cend()) return QAccessible::accessibleInterface(*found);
    auto* row = new TSectionRowAccessible(list_, index);
    // Qt's cache owns the registered interface; the id kept here lets later calls find it and lets
    // DropRows remove it.
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int TSectionListAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // The role check comes before the static_cast; only row interfaces report TreeItem here.
    if (!child || child->role() != QAccessible::TreeItem) return -1;
    const auto* row = static_cast<const TSectionRowAccessible*>(child);
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    const auto found = rows_.constFind(row->Row());
    // Checking the id as well keeps a row interface dropped by RowsChanged from passing as the
    // current child at the same index.
    return found != rows_.cend() && *found == id ? row->Row() : -1;
}

QAccessibleInterface* TSectionListAccessible::childAt(int x, int y) const
{
    const TSectionListBox* list = list_;
    if (!list) return nullptr;
    // x and y are global screen coordinates; RowAt expects viewport coordinates.
    const QPoint pos = list->viewport()->mapFromGlobal(QPoint(x, y));
    const int row = list->RowAt(pos);
    return row >= 0 ? child(row) : nullptr;
}

QString TSectionListAccessible::text(QAccessible::Text t) const
{
    QString text = QAccessibleWidget::text(t);
    // When no accessible name is set, the widget's object name is used instead.
    if (t == QAccessible::Name && text.isEmpty()) text = widget()->objectName();
    return text;
}

// ---------------------------------------------------------------------------
// A row

TSectionRowAccessible::TSectionRowAccessible(TSectionListBox* list, int row)
    : list_(list)
    , row_(row)
{
}

bool TSectionRowAccessible::isValid() const
{
    // A row stays valid only while the list exists and the row index is below the current row
    // count.
    return list_ && row_ < list_->Sections().RowCount();
}

QWindow* TSectionRowAccessible::window() const
{
    if (!list_) return nullptr;
    return list_->window()->windowHandle();
}

QAccessibleInterface* TSectionRowAccessible::parent() const
{
    // The parent is the list's own interface, found or made through Qt's cache.
    return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

QString TSectionRowAccessible::text(QAccessible::Text t) const
{
    if (!list_ || t != QAccessible::Name) return QString();
    // Only the Name text is given; every other text kind is empty.
    return list_->RowText(row_);
}

QRect TSectionRowAccessible::rect() const
{
    if (!list_) return QRect();
    const QRect row = list_->RowRect(row_);
    // RowRect is empty for a row off screen, so the row reports no rectangle.
    if (row.isEmpty()) return QRect();
    return QRect(list_->viewport()->mapToGlobal(row.topLeft()), row.size());
}

bool TSectionRowAccessible::Header(int& section, bool& hasItems, bool& expanded) const
{
    int sub = 0;
    // Returns false for sub item rows (sub >= 0), for rows that map to no item, and once the list
    // is gone.
    if (!list_ || !list_->Sections().RowItem(row_, section, sub) || sub >= 0) return false;
    const TListSection& item = list_->Sections().Section(section);
    hasItems = !item.SubItems.empty();
    expanded = item.State == lssExpanded;
    return true;
}

QAccessible::State TSectionRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    // The selected row is the model's ItemIndex; it counts as focused only while the list itself
    // has the focus.
    if (list_->Sections().ItemIndex() == row_) {
        state.selected = true;
        state.focused = list_->hasFocus();
    }
    // An empty rect means the row is scrolled out of view.
    if (list_->RowRect(row_).isEmpty()) state.offscreen = true;
    int section = 0;
    bool hasItems = false;
    bool expanded = false;
    if (Header(section, hasItems, expanded) && hasItems) {
        state.expandable = true;
        state.expanded = expanded;
        state.collapsed = !expanded;
    }
    if (!list_->isEnabled()) state.disabled = true;
    return state;
}

void* TSectionRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // No other interface is offered: text, value and table casts return nullptr.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TSectionRowAccessible::actionNames() const
{
    if (!isValid() || !list_->isEnabled()) return {};
    // An expanded header with sub items, for example, lists press, toggle and collapse; a sub item
    // row lists only press.
    QStringList names{pressAction()};
    int section = 0;
    bool hasItems = false;
    bool expanded = false;
    if (Header(section, hasItems, expanded) && hasItems)
        names << toggleAction() << (expanded ? CollapseAction() : ExpandAction());
    return names;
}

void TSectionRowAccessible::doAction(const QString& actionName)
{
    if (!isValid() || !list_->isEnabled()) return;
    if (actionName == pressAction()) {
        // With onNode false, a press toggles a header only when activeSection_ is asFull, as a
        // click off the node box does.
        list_->PressRow(row_, false);
        return;
    }
    int section = 0;
    bool hasItems = false;
    bool expanded = false;
    if (!Header(section, hasItems, expanded) || !hasItems) return;
    // Expand on an expanded header, or collapse on a collapsed one, does nothing; UserToggle still
    // applies the list's own disables.
    if (actionName == toggleAction() || (actionName == ExpandAction() && !expanded) ||
        (actionName == CollapseAction() && expanded))
        list_->UserToggle(section);
}

QStringList TSectionRowAccessible::keyBindingsForAction(const QString& actionName) const
{
    // Space toggles a header in keyPressEvent as well.
    if (actionName == toggleAction()) return {QStringLiteral("Space")};
    return {};
}

QString TSectionRowAccessible::localizedActionName(const QString& actionName) const
{
    if (actionName == ExpandAction()) return QStringLiteral("Expand");
    if (actionName == CollapseAction()) return QStringLiteral("Collapse");
    return QAccessibleActionInterface::localizedActionName(actionName);
}

QString TSectionRowAccessible::localizedActionDescription(const QString& actionName) const
{
    if (actionName == pressAction()) return QStringLiteral("Selects the row as a click does");
    if (actionName == ExpandAction()) return QStringLiteral("Shows the section's sub items");
    if (actionName == CollapseAction()) return QStringLiteral("Hides the section's sub items");
    return QAccessibleActionInterface::localizedActionDescription(actionName);
}

// ---------------------------------------------------------------------------
// What the list tells assistive technology

void TSectionListBox::NotifyAccessibility()
{
    // A new model revision means the rows may have changed, so the cached row interfaces are
    // dropped and a reorder is sent.
    if (accessibleRevision_ != model_.Revision()) {
        accessibleRevision_ = model_.Revision();
        if (accessible_) accessible_->RowsChanged();
        // Events are built only while an assistive client is listening.
        if (QAccessible::isActive()) {
            QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&reorder);
        }
    }
    // Compared with the row last reported, so each selection change is announced once.
    if (accessibleSelected_ != model_.ItemIndex()) {
        accessibleSelected_ = model_.ItemIndex();
        NotifySelectedRow(hasFocus());
    }
}

void TSectionListBox::NotifySelectedRow(bool focus)
{
    const int row = model_.ItemIndex();
    // Nothing listens: no interface is made for the row.
    if (row < 0 || !QAccessible::isActive()) return;
    QAccessibleEvent selection(this, QAccessible::Selection);
    // The child index is the row index, matching child().
    selection.setChild(row);
    QAccessible::updateAccessibility(&selection);
    if (focus) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        focused.setChild(row);
        QAccessible::updateAccessibility(&focused);
    }
}

QString TSectionListBox::RowText(int row) const
{
    int section = 0;
    int sub = 0;
    if (!model_.RowItem(row, section, sub)) return QString();
    // A header reads as its caption, and a sub item as its display text with line breaks handled
    // as drawn.
    if (sub < 0) return FromBytes(model_.Section(section).Caption, look_.Encoding);
    return DisplayText(section, sub);
}
