#pragma once
// What assistive technology (screen readers, AT-SPI clients) sees of a
// TSectionListBox: a tree whose children are the list's rows, in row order.
//
// Each row is a tree item named by its text as shown (the caption of a
// header, the sub item text of a sub item row). Its state tells whether it
// is selected (and focused, while the list has the focus); a header with sub
// items is expandable, and expanded or collapsed. Actions: press selects the
// row as a click in its middle does; a header with sub items also toggles,
// and expands or collapses, as the user may (ExpandDisable, ContractDisable,
// OneExpanded).
//
// The list tells about its changes: a reorder of its children when rows,
// texts or states change, Selection (and Focus while it has the focus) on the
// row that becomes selected.
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class TSectionListBox;

// Installs the factory that makes these interfaces; the list box calls it,
// the first call installs, later ones do nothing.
void InstallSectionListAccessibility();

class TSectionListAccessible : public QAccessibleWidget {
public:
    explicit TSectionListAccessible(TSectionListBox* list);
    ~TSectionListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    // Drops the row interfaces handed out so far: they are made anew for the
    // rows as they are now.
    void RowsChanged();
    // The list is being destroyed: the interface answers as an empty tree.
    void ListGone();

private:
    void DropRows();

    TSectionListBox* list_ = nullptr;

    mutable QHash<int, QAccessible::Id> rows_;
};

class TSectionRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TSectionRowAccessible(TSectionListBox* list, int row);

    int Row() const { return row_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
    QString localizedActionName(const QString& actionName) const override;
    QString localizedActionDescription(const QString& actionName) const override;

    static QString ExpandAction() { return QStringLiteral("expand"); }
    static QString CollapseAction() { return QStringLiteral("collapse"); }

private:
    bool Header(int& section, bool& hasItems, bool& expanded) const;

    QPointer<TSectionListBox> list_;
    int row_;
};
